#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim/analyzer/simulated_analyzer.h"
#include "sim/recording/recording_analyzer_link.h"
#include "sim/rig/rig_model.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"

namespace gt::testing {

// A program context whose sound analyzer is the simulated one on a rig at rest, behind a
// recorder; sound on, microphone 158313, A weighting.
struct SoundFixture : TesterFixture {
    SoundFixture();

    sim::SimulatedRig rig;
    sim::SimulatedAnalyzer analyzer{rig, host};
    sim::RecordingAnalyzerLink recorder{analyzer, host};

    // Starts the analyzer with every message answered, and forgets the calls it took.
    void startQuietly();
    // Answers the message windows in turn: each answer is the name of the button to click, and
    // its action (if any) runs first; what each showing said is kept.
    void answerMessages(std::vector<std::pair<std::string, std::function<void()>>> answers);
    std::vector<std::string> shownTitles;
    std::string fileText(const std::string& name) const;

private:
    void whenHidden(std::vector<std::pair<std::string, std::function<void()>>> answers);
};

}  // namespace gt::testing
