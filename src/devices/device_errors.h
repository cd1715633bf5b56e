#pragma once

#include <stdexcept>
#include <string>

namespace gt {

// The motion controller's link failed or the controller refused a command (Ethernet link).
struct ControllerError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A driver call of the acquisition unit failed after the unit was opened (run-time error
// `number`, 100), or an acquisition delivered no data to average. The driver's own code is also
// left in daqLastError.
struct AcquisitionError : std::runtime_error {
    AcquisitionError(int errorNumber, int code, const std::string& what)
        : std::runtime_error(what), number(errorNumber), driverCode(code) {}
    int number;
    int driverCode;
};

}  // namespace gt
