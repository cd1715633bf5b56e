#pragma once

#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/form_events.h"
#include "core/format_mask.h"
#include "core/numeric_text.h"
#include "support/chooser_answerer.h"
#include "support/message_answerer.h"
#include "support/question_answerer.h"
#include "support/recording_window_output.h"
#include "support/tester_fixture.h"
#include "ui/main_window.h"

namespace gt::testing {

// A showing of the question window: its prompt and the text it proposed.
struct AskedPrompt {
    std::string prompt;
    std::string proposal;
    bool operator==(const AskedPrompt&) const = default;
};

// The main window loaded, no test running, the standard plot colours, and the charting and
// window output of the program written down. The operator's answers are set per test.
struct GraphFixture : TesterFixture {
    RecordingWindowOutput windowOutput;
    Form* main = nullptr;
    std::shared_ptr<const std::vector<ShownMessage>> messages;
    std::shared_ptr<const std::vector<AskedQuestion>> questions;
    std::shared_ptr<const std::vector<ChooserShowing>> choosers;

    GraphFixture() {
        devices.windowOutput = &windowOutput;
        main = &windows.load(buildMainWindow(tester));
        main->visible = true;
        tester.state.installation.plotColor = {0, 9, 2, 12, 11, 5};
        tester.state.installation.plotColorName = {"", "blue", "green", "red", "cyan", "magenta"};
    }

    // The question window's showings so far.
    std::vector<AskedPrompt> prompts() const {
        std::vector<AskedPrompt> asked;
        if (questions)
            for (const auto& question : *questions) asked.push_back({question.prompt, question.proposal});
        return asked;
    }

    // How the operator answers: the chooser's names in turn, the prompts in turn, and the
    // buttons of messages by title (the rest with their first button).
    void answer(std::vector<std::string> tests, std::deque<std::optional<std::string>> answers,
                std::map<std::string, std::deque<std::string>> buttons = {{"HARDCOPY", {"no"}}}) {
        choosers = answerChooser(tester, std::move(tests));
        questions = answerQuestionsInTurn(tester, std::move(answers));
        messages = answerEveryMessage(tester, std::move(buttons));
    }

    // A run file of `count` records `minutes` apart, from 8:00 on 5 January 2026; wear, efficiency,
    // IR temperature and sound grow from the numbers given, a step a record.
    std::string runFile(int count, double minutes, double wear = 0.001, double efficiency = 90,
                        double temperature = 100, double sound = 70) {
        std::string text = "Date/Time, Encoder Diff(in.), Blank, IR Temp(deg F), Sound(dB)\r\n";
        const double start = 46027 + 8.0 / 24;
        for (int i = 0; i < count; ++i) {
            text += printForm(start + i * minutes / 1440) + ", " + formatNumber(wear * (i + 1), "###0.0000") + ", " +
                    formatNumber(efficiency + i % 3, "##0") + ", " + formatNumber(temperature + i, "##0.00") + ", " +
                    formatNumber(sound + 0.5 * i, "##0.0") + "\r\n";
        }
        return text;
    }

    // A stored test: its set-up and run files archived in March 2026 and listed as archived.
    void storeTest(const std::string& name, const std::string& run) {
        const std::string folder = "3-2026/" + name + "/";
        installDir.write(folder + name + ".stp", name + "\r\nsmith\r\n");
        installDir.write(folder + name + ".run", run);
        std::string list = installDir.exists("stp_location.inp") ? installDir.read("stp_location.inp") : "";
        installDir.write("stp_location.inp",
                         list + "\"" + name + "\", \"C:\\gear_tester\\3-2026\\" + name + "\\\"\r\n");
    }

    // The charting calls since the last look, one a line.
    std::string chartingCalls() {
        std::string text;
        for (const auto& call : charting.calls) text += call + "\n";
        charting.calls.clear();
        return text;
    }

    void settle() {
        host.runUntil([] { return false; }, 1);
    }
};

// A transcript kept beside the graph tests. GT_UPDATE_TRANSCRIPTS=1 rewrites it (read it against
// the order of the charting calls before keeping it).
inline std::string graphTranscript(const std::string& name, const std::string& received) {
    const std::string path = std::string(GT_TEST_DATA_DIR) + "/graphs/transcripts/" + name;
    if (std::getenv("GT_UPDATE_TRANSCRIPTS")) std::ofstream(path, std::ios::binary) << received;
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace gt::testing
