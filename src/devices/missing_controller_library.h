#pragma once

#include "devices/controller_library.h"

namespace gt {

// The PCI library on a machine where it is not installed: nothing can be opened and every call
// fails the way the library fails without a controller, so the program reports it as such.
class MissingControllerLibrary : public ControllerLibrary {
public:
    std::int32_t open(std::int32_t, std::intptr_t, std::int32_t& handle) override {
        handle = 0;
        return controllerResult::noController;
    }
    std::int32_t command(std::int32_t, std::string_view, std::string& reply, std::size_t) override {
        reply.clear();
        return controllerResult::notOpen;
    }
    std::int32_t error(std::int32_t, std::int32_t code, std::string& text, std::size_t capacity) override {
        text = code == controllerResult::noController ? "Controller library not installed: no PCI controller found"
                                                      : "No controller open";
        if (capacity > 0 && text.size() >= capacity) text.resize(capacity - 1);
        return controllerResult::ok;
    }
    std::int32_t additionalResponseLength(std::int32_t, std::int32_t& length) override {
        length = 0;
        return controllerResult::notOpen;
    }
    std::int32_t additionalResponse(std::int32_t, std::string& response, std::size_t) override {
        response.clear();
        return controllerResult::notOpen;
    }
    std::int32_t close(std::int32_t) override { return controllerResult::notOpen; }
};

}  // namespace gt
