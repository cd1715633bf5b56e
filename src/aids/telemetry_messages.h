#pragma once

#include <string>

#include "core/record_files.h"
#include "core/tester_state.h"

namespace gt {

// What the telemetry says, as text: the status word of a phase and the JSON of a record and of
// an alert. Figures are in the records' own units (in-lb, A, °F, in., RPM); a figure the
// installation does not measure is left out.

std::string phaseStatus(TestPhase phase);

std::string recordJson(const TesterState& state, const FullRecord& record);

// `kind`: "stop" (a stop condition), "safe-stop" (a fault while the machine could move, which
// stopped it) or "fault" (a device or operation that failed with the machine still).
std::string alertJson(double dateTime, const std::string& kind, const std::string& text);

// What a watcher needs beside the records to say how far the test has come: its name and
// operator, when it started and is planned to end, its wear limit (in.) and record interval (min).
std::string testPlanJson(const TesterState& state, double startTime);

}  // namespace gt
