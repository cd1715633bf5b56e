#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// A calibration run that failed while a motor may be turning: both axes stopped, the drives off,
// then the operator told what failed (ERROR!), with whatever the stop itself met.
void stopAfterFault(Tester& tester, const std::string& what);

// Marks a tick as under way for as long as it lives, so that a tick coming round while this one
// waits (a message, a stop) can see it and return.
class TickInProgress {
public:
    explicit TickInProgress(bool& going) : going_(going) { going_ = true; }
    ~TickInProgress() { going_ = false; }
    TickInProgress(const TickInProgress&) = delete;
    TickInProgress& operator=(const TickInProgress&) = delete;

private:
    bool& going_;
};

}  // namespace gt
