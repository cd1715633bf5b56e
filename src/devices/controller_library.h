#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gt {

// Result codes of the PCI controller's library: 0 is success, every failure is negative.
namespace controllerResult {
constexpr std::int32_t ok = 0;
constexpr std::int32_t commandError = -1;  // the controller answered "?"
constexpr std::int32_t replyTooLong = -2;  // the rest of the reply waits as the additional response
constexpr std::int32_t timeout = -3;       // no reply in time
constexpr std::int32_t notOpen = -4;       // no open controller behind the handle
constexpr std::int32_t noController = -5;  // open: no controller with that number
constexpr std::int32_t linkLost = -6;      // the controller stopped answering on the bus
}  // namespace controllerResult

// The PCI controller's library, shaped after the calls the program makes: open a controller by
// number, send one command and take its reply into a buffer of a given capacity, turn a result
// code into a text, fetch what did not fit, close. Buffers hold at most capacity - 1 characters,
// as a C buffer with its terminating zero would.
class ControllerLibrary {
public:
    virtual ~ControllerLibrary() = default;

    virtual std::int32_t open(std::int32_t controllerNumber, std::intptr_t windowHandle, std::int32_t& handle) = 0;
    virtual std::int32_t command(std::int32_t handle, std::string_view command, std::string& reply,
                                 std::size_t capacity) = 0;
    virtual std::int32_t error(std::int32_t handle, std::int32_t code, std::string& text, std::size_t capacity) = 0;
    virtual std::int32_t additionalResponseLength(std::int32_t handle, std::int32_t& length) = 0;
    virtual std::int32_t additionalResponse(std::int32_t handle, std::string& response, std::size_t capacity) = 0;
    virtual std::int32_t close(std::int32_t handle) = 0;
};

}  // namespace gt
