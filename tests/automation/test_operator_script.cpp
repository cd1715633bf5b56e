/*
 * Tests the operator script. Parsing splits a script into steps that keep their line numbers. The
 * runner then plays those steps inside the program's idle loop against loaded windows and files in
 * the installation folder. A run ends by throwing a ScriptStop that carries an exit code and a
 * message. Exit code 0 means the script finished, and 1 means a step failed with its line named.
 * Rig commands and screenshots are not carried out by the runner; they go to hooks supplied by the
 * caller.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "automation/script_runner.h"
#include "core/virtual_host.h"
#include "support/tester_fixture.h"
#include "ui/dialogs.h"

namespace gt {
namespace {

using testing::TesterFixture;

TEST(OperatorScript, ReadsStepsWithWordsAndQuotedTexts) {
    auto steps = parseOperatorScript(
        "# fill the set-up\n"
        "wait window inpum5 within 30\n"
        "type inpum5.tname  T17 long name\n"
        "expect caption message.ask contains \"stopped\\rproperly\"\n"
        "\n"
        "end\n");
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[0].words, (std::vector<std::string>{"window", "inpum5", "within", "30"}));
    // After the target, the rest of the line becomes the text; the double space before it is
    // dropped, while the spaces inside the text are kept.
    EXPECT_EQ(steps[1].words, (std::vector<std::string>{"inpum5.tname"}));
    EXPECT_EQ(steps[1].text, "T17 long name");
    EXPECT_EQ(steps[2].words, (std::vector<std::string>{"caption", "message.ask", "contains"}));
    // A quoted text loses its quotes, and its backslash escapes become the characters they name,
    // here a carriage return.
    EXPECT_EQ(steps[2].text, "stopped\rproperly");
    EXPECT_EQ(steps[3].line, 6);
}

TEST(OperatorScript, BadStepsNameTheirLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (auto [script, message] : {Case{"wait 1\npress okay\n", "line 2: unknown step 'press'"},
                                   Case{"click a.b c\n", "line 1: too many words for 'click'"},
                                   Case{"wait\n", "line 1: 'wait' needs more words"}}) {
        try {
            parseOperatorScript(script);
            ADD_FAILURE() << script;
        } catch (const ScriptSyntaxError& error) {
            // The message names the line counted from 1 and the step's first word.
            EXPECT_STREQ(error.what(), message);
        }
    }
    TesterFixture fx;
    // These steps pass parsing but are rejected when the runner is built, so a script can be
    // syntax-checked in two stages.
    EXPECT_THROW(ScriptRunner(fx.tester, parseOperatorScript("wait for message\n"), {}), ScriptSyntaxError);
    EXPECT_THROW(ScriptRunner(fx.tester, parseOperatorScript("expect colour a.b red\n"), {}), ScriptSyntaxError);
}

// Runs the program's idle loop with a script until the script stops it.
ScriptStop play(TesterFixture& fx, const std::string& script, ScriptHooks hooks = {}) {
    ScriptRunner runner(fx.tester, parseOperatorScript(script), std::move(hooks));
    runner.start();
    try {
        // The predicate never ends the loop, so only a thrown ScriptStop ends a normal run; the
        // very large limit only guards against a script that never stops.
        fx.host.runUntil([] { return false; }, 1e6);
    } catch (const ScriptStop& stop) {
        return stop;
    }
    // The code 99 sets a run that ran out of loop apart from the exit codes 0 and 1 used by
    // scripts.
    return {99, "the script never ended"};
}

TEST(OperatorScript, AnswersAWindowShownInsideAnEventAndChecksWhatItShows) {
    TesterFixture fx;
    auto& main = fx.windows.load(std::make_unique<Form>("mainmnu", "Gear Tester", Rect{}));
    main.visible = true;
    int answer = -1;
    auto& stop = main.addMenu("mnustp", "Sto&p");
    // The message is shown from inside the click handler, so the script has to answer a window
    // that appears while that event is still running.
    stop.onClick = [&] {
        int style = 4;
        showMessage(fx.tester, "Stop the test?", "WARNING!", style);
        // showMessage writes the chosen answer back into style; the test expects 6 after the
        // script clicks yes.
        answer = style;
        main("mnustp").enabled = false;
    };
    auto result = play(fx,
                       "click mainmnu.mnustp\n"
                       "wait window message\n"
                       "expect caption message \"WARNING!\"\n"
                       "expect caption message.ask contains Stop\n"
                       "click message.yes\n"
                       "wait hidden message\n"
                       "wait 1\n"
                       "expect disabled mainmnu.mnustp\n");
    EXPECT_EQ(result.exitCode, 0) << result.message;
    EXPECT_EQ(answer, 6);
}

TEST(OperatorScript, FailsWithTheLineWhenAWindowNeverComesOrACheckDoesNotHold) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (auto [script, message] :
         {Case{"wait 2\nwait window inpum5 within 5\n", "script line 2: window inpum5 did not show within 5 s"},
          Case{"click inpum5.Start\n", "script line 1: window inpum5 is not loaded"},
          Case{"expect caption mainmnu Other\n", "script line 1: mainmnu caption is 'Gear Tester', expected 'Other'"},
          Case{"expect file m1.stp\n", "script line 1: file m1.stp does not exist"},
          Case{"expect bytes m1.set \"T17\\n\"\n",
               "script line 1: file m1.set holds \"T17\\r\\n\", expected \"T17\\n\""},
          Case{"rig fault ratchet\n", "script line 1: there is no simulated rig in this run"}}) {
        // Each case gets a fresh fixture, so no case can see windows or files left by another.
        TesterFixture fx;
        // The file is written with CRLF, so the bytes check against a bare newline fails and the
        // message shows both texts with their escapes.
        fx.installDir.write("m1.set", "T17\r\n");
        fx.windows.load(std::make_unique<Form>("mainmnu", "Gear Tester", Rect{})).visible = true;
        auto result = play(fx, script);
        // Every failing check stops the script with exit code 1, and its message names the line
        // where it failed.
        EXPECT_EQ(result.exitCode, 1) << script;
        EXPECT_EQ(result.message, message);
    }
}

TEST(OperatorScript, ChecksFilesAndPassesRigCommandsAndScreenshotsToItsHooks) {
    TesterFixture fx;
    fx.installDir.write("m1.stp", "T17\r\nsmith\r\n");
    fx.windows.load(std::make_unique<Form>("mainmnu", "Gear Tester", Rect{})).visible = true;
    std::vector<std::string> rigWords;
    std::string picture;
    auto result = play(fx,
                       "expect file m1.stp contains smith\n"
                       "expect bytes m1.stp \"T17\\r\\nsmith\\r\\n\"\n"
                       "expect nofile m1.run\n"
                       "rig slide 0.452\n"
                       "screenshot mainmnu main.png\n",
                       {[&](Form& form, const std::string& path) {
                            picture = form.name + " " + path;
                            return true;
                        },
                        [&](const std::vector<std::string>& words) {
                            // The rig hook receives the words after "rig", with the step's first
                            // word left out.
                            rigWords = words;
                            return std::string();
                        }});
    EXPECT_EQ(result.exitCode, 0) << result.message;
    EXPECT_EQ(rigWords, (std::vector<std::string>{"slide", "0.452"}));
    EXPECT_EQ(picture, "mainmnu main.png");
}

// A scripted click is delivered as the operator's click is: an error its handler leaves to the
// top of the event is reported as the outermost command's, so the menus come back as they do in
// the windowed program.
TEST(OperatorScript, AClickIsATopLevelEvent) {
    TesterFixture fx;
    auto& main = fx.windows.load(std::make_unique<Form>("mainmnu", "Gear Tester", Rect{}));
    main.visible = true;
    // The handler throws straight out of the click, with nothing in between to catch it.
    main.addMenu("mnus", "&Start").onClick = [] { throw std::runtime_error("controller not answering"); };
    std::vector<bool> nested;
    // Records, for each error that reaches the host, whether it arrived while another event was
    // still in progress.
    fx.host.onUnhandledError = [&](const std::exception&) { nested.push_back(fx.host.insideAnotherEvent()); };

    auto result = play(fx, "click mainmnu.mnus\nwait 1\n");

    EXPECT_EQ(result.exitCode, 0) << result.message;
    // A single error, reported at the top level: the scripted click was not nested inside the
    // script runner's own event, and the error did not stop the script.
    EXPECT_EQ(nested, std::vector<bool>{false});
}

}  // namespace
}  // namespace gt
