#pragma once

#include <string>

#include "core/record_files.h"
#include "core/tester.h"

namespace gt {

// The remote telemetry of an installation with mqtt.inp: every record of a test, the test's
// phase as the standing status, and every stop and fault as an alert, published under the
// installation's topic prefix (<prefix>/record, <prefix>/status, <prefix>/alert), and the
// test's plan and the latest alert, standing like the status (<prefix>/test, <prefix>/last-alert). Without
// mqtt.inp none of this does anything. Publishing hands the message over and returns: the
// reading cycle never waits for the broker.

// Reads mqtt.inp and starts the telemetry; a file that cannot be used is told, and the program
// goes on without telemetry.
void openTelemetry(Tester& tester);

// The test enters a phase: every change of RunningTest::phase goes through here.
void enterPhase(Tester& tester, TestPhase phase);

void publishRecord(Tester& tester, const FullRecord& record);

// The test's name, start, planned end and wear limit, each time its end is scheduled from now.
void publishTestPlan(Tester& tester, double startTime);

// An alert of `kind` (see alertJson) with the text the operator was given.
void publishAlert(Tester& tester, const std::string& kind, const std::string& text);

}  // namespace gt
