#pragma once

#include <functional>
#include <utility>

#include "core/host.h"

namespace gt {

// The main window's two timers. Both are stopped at load; whoever builds the program owns them
// and gives them their tick handlers.
struct MainTimers {
    explicit MainTimers(Host& host, std::function<void()> onReadTick = {},
                        std::function<void()> onSealTorqueTick = {})
        : readTimer(host, std::move(onReadTick), 5000), sealTorqueTimer(host, std::move(onSealTorqueTick)) {}

    Timer readTimer;        // Read_Timer: the reading cycle of a running test
    Timer sealTorqueTimer;  // sealtorque_timer: its interval is set when a test starts
};

}  // namespace gt
