#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace gt {

// The motion controller could not be used: its link failed, the controller refused a command
// (Ethernet link), or a reply held nothing the program could use. `title` names what failed, for
// the title of the operator's message ("Controller link: no answer within 2 s").
struct ControllerError : std::runtime_error {
    // Where the failure lies: it decides what the operator is told to do about it, and whether
    // the program has reached the controller at all.
    enum class Failure {
        answer,   // the controller answered, but refused the command or said nothing usable
        address,  // the controller's address cannot be read, understood or found
        link,     // no usable answer: connection refused, no answer in time, closed, without end
    };
    ControllerError(Failure kind, std::string failureTitle, const std::string& what)
        : std::runtime_error(what), failure(kind), title(std::move(failureTitle)) {}
    Failure failure;
    std::string title;
};

// Titles shared by the links that raise these failures.
constexpr const char* controllerAddressTitle = "Controller address not usable";
constexpr const char* controllerRefusedTitle = "Controller refused a command";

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
