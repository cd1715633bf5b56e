#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/tester.h"
#include "core/virtual_host.h"
#include "sim/recording/recording_charting_library.h"
#include "support/temp_dir.h"

namespace gt::testing {

// 12:00 on 5 January 2026, as a serial day number: tests start at a known moment.
constexpr double testStartSerial = 46027.5;

// A program context on virtual time, with no window loaded and an empty installation folder.
struct TesterFixture {
    TesterFixture();
    explicit TesterFixture(double startSerial);

    TempDir installDir;
    VirtualHost host;
    sim::RecordingChartingLibrary charting;  // the program's charting calls, written down
    Devices devices;
    Windows windows;
    Tester tester;

    // A test whose program waits for something that never comes fails after this much program
    // time instead of hanging.
    double watchdogLimitSeconds = 2 * 86400.0;

    // Posts an operator action to run once `window` is loaded and visible, polling in virtual
    // time. Fails the test (throws) when the window does not show within `limitSeconds`.
    void whenShown(const std::string& window, std::function<void(Form&)> action, double limitSeconds = 600);

private:
    double startSeconds_;
    Timer watchdog_;
};

}  // namespace gt::testing
