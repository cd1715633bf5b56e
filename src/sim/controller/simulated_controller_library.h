#pragma once

#include <string>

#include "core/host.h"
#include "devices/controller_library.h"
#include "sim/controller/controller_interpreter.h"

namespace gt::sim {

// The PCI library's face of the simulated controller, in process. Each call takes the
// command's time on the host's clock (a blocking call into the driver); a command that meets a
// no-reply fault takes the library's time-out.
class SimulatedControllerLibrary : public ControllerLibrary {
public:
    static constexpr double commandSeconds = 0.001;
    static constexpr double timeoutSeconds = 1.0;
    static constexpr std::int32_t controllerNumber = 1;  // the one controller on the bus

    SimulatedControllerLibrary(ControllerInterpreter& controller, Host& host);

    std::int32_t open(std::int32_t number, std::intptr_t windowHandle, std::int32_t& handle) override;
    std::int32_t command(std::int32_t handle, std::string_view command, std::string& reply,
                         std::size_t capacity) override;
    std::int32_t error(std::int32_t handle, std::int32_t code, std::string& text, std::size_t capacity) override;
    std::int32_t additionalResponseLength(std::int32_t handle, std::int32_t& length) override;
    std::int32_t additionalResponse(std::int32_t handle, std::string& response, std::size_t capacity) override;
    std::int32_t close(std::int32_t handle) override;

    bool isOpen() const { return open_; }

private:
    bool valid(std::int32_t handle) const { return open_ && handle == openHandle; }
    static constexpr std::int32_t openHandle = 1;

    ControllerInterpreter& controller_;
    Host& host_;
    bool open_ = false;
    std::string additional_;
};

}  // namespace gt::sim
