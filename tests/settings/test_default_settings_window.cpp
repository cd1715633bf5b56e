/*
 * Drives the Default Settings window as an operator would and checks what Save leaves behind. Each
 * case builds a fixture whose main window is shown, with a microphone file for serial 158313 and
 * factory defaults in the chosen unit system already written to dflt-m5.inp. Then `operate` queues
 * the operator's steps to run once the "dflt" form shows, and opens the window through
 * `defaultsCommand`. The test compares the messages shown, the file afterwards and the main
 * window's unit captions. A second test builds the window directly and follows its lengths as the
 * unit buttons convert them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/form_events.h"
#include "settings/default_settings_file.h"
#include "settings/default_settings_window.h"
#include "shell/shell_fixture.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"

namespace gt {
namespace {

using testing::ShownMessage;

// Save's refusal of a zero or negative entry; the rounding case appends its inch floors to it.
constexpr const char* refusedZero = "All values must be greater than 0.";
// The fixture's file with sound on: the eighth line is filter 0. Without sound that line stays
// empty, as the last case expects.
constexpr const char* factoryFileWithSound = "english\r\n240\r\n.001\r\n1\r\n.125\r\nno\r\n158313\r\n0\r\n";

// An operator's steps in the window: ("Option2", "") clicks, ("cdntb", "0.1") types.
using Steps = std::vector<std::pair<std::string, std::string>>;

// The name also names the test instance, so it must stay unique across `cases`.
struct DefaultsCase {
    const char* name;
    bool sound;
    bool metric;  // the unit system of the settings before
    Steps steps;  // then Save; a window still open after Save is cancelled
    std::vector<std::string> messages;
    const char* file;  // dflt-m5.inp afterwards
};
// On a failure, gtest prints the case's name instead of its raw bytes.
void PrintTo(const DefaultsCase& c, std::ostream* os) { *os << c.name; }

struct DefaultsWindowFixture : testing::ShellFixture {
    // Sound is set before `saveDefaults` so the filter line is written. Metric is set after
    // `setFactoryDefaults`, which would otherwise reset it. Serial 2044 gets no .MIC file, so the
    // microphone check refuses it.
    DefaultsWindowFixture(bool sound, bool metric) {
        windows.load(buildMainWindow(tester)).visible = true;
        installation().soundEnabled = sound;
        mark("SN158313.MIC", "20 0\r\n");
        setFactoryDefaults(tester.state);
        tester.state.defaults.metricUnits = metric;
        saveDefaults(tester);
        applyUnitLabels(tester);  // as the start-up leaves them
    }

    // The handler is registered before `defaultsCommand` opens the window, and it takes a copy of
    // the steps.
    void operate(const Steps& steps) {
        whenShown("dflt", [this, steps](Form& form) {
            for (const auto& [control, text] : steps) {
                Control& target = form(control);
                // Text boxes are typed into; option buttons, check boxes and anything else are
                // clicked.
                if (target.kind == ControlKind::TextBox)
                    changeText(host, form, target, text);
                else
                    clickControl(host, form, target);
            }
            clickControl(host, form, form("Save"));
            // A refused Save leaves the window open, and Cancel closes it so the file keeps what
            // the fixture wrote.
            if (!tester.state.dialog.dialogDone) clickControl(host, form, form("Cancel"));
        });
        defaultsCommand(tester);
    }
};

class DefaultSettingsWindow : public ::testing::TestWithParam<DefaultsCase> {};

TEST_P(DefaultSettingsWindow, SavesWhatItAcceptsInInches) {
    const auto& c = GetParam();
    DefaultsWindowFixture fx(c.sound, c.metric);
    fx.operate(c.steps);
    EXPECT_EQ(testing::textsOf(*fx.messages), c.messages);
    EXPECT_EQ(fx.installDir.read("dflt-m5.inp"), c.file);
    Form& main = mainWindow(fx.tester);
    EXPECT_TRUE(main("mnue").enabled);
    // The main window's captions follow the unit system at once.
    EXPECT_EQ(main("lrl", 2).caption == "Wear (mm.):", fx.tester.state.defaults.metricUnits);
}

// Conversions to inches are traced as follows: 3.175 mm / 25.4 = 0.125 in; 0.05 mm ≈ 0.00197 in,
// stored as .002; 0.001 mm ≈ 0.00004 in, under the 0.0001 in floor, so it is refused.
const DefaultsCase cases[] = {
    {"TheSettingsAsTheyWere", true, false, {}, {}, factoryFileWithSound},
    {"SIEntriesAreStoredInInches",
     true,
     false,
     {{"Option2", ""}},
     {},
     "metric\r\n240\r\n.001\r\n1\r\n.125\r\nno\r\n158313\r\n0\r\n"},
    {"AWearLimitOf3.175mmIs0.125in",
     true,
     true,
     {{"wflp", "3.175"}, {"cdntb", "0.05"}},
     {},
     "metric\r\n240\r\n.002\r\n1\r\n.125\r\nno\r\n158313\r\n0\r\n"},
    {"BackToEnglish",
     true,
     true,
     {{"Option1", ""}, {"ast", "30"}, {"rdem", "2.5"}, {"Check1", ""}},
     {},
     "english\r\n30\r\n.001\r\n2.5\r\n.125\r\nextra\r\n158313\r\n0\r\n"},
    {"FlatInSmallLetters", true, false, {{"asfe", "flat"}}, {}, factoryFileWithSound},
    {"FilterC", true, false, {{"asfe", "C"}}, {}, "english\r\n240\r\n.001\r\n1\r\n.125\r\nno\r\n158313\r\n3\r\n"},
    {"ZeroRecordInterval", true, false, {{"rdem", "0"}}, {refusedZero}, factoryFileWithSound},
    {"NegativeRecordInterval", true, false, {{"rdem", "-1"}}, {refusedZero}, factoryFileWithSound},
    {"ToleranceThatRoundsTo0in",
     true,
     true,
     {{"cdntb", "0.001"}},
     {std::string(refusedZero) + "  In inches, as they are kept, the center distance tolerance must be at least "
                                 "0.0001 in. (0.0025 mm.) and the wear failure limit at least 0.00001 in. (0.0003 "
                                 "mm.)."},
     "metric\r\n240\r\n.001\r\n1\r\n.125\r\nno\r\n158313\r\n0\r\n"},
    {"NoMicrophoneFile",
     true,
     false,
     {{"msnr", "2044"}},
     {"Microphone file (.mic) does not exist.  Please enter a valid Serial Number."},
     factoryFileWithSound},
    {"UnknownFilter",
     true,
     false,
     {{"asfe", "D"}},
     {"ANSI Filter must be one of the four entries"},
     factoryFileWithSound},
    {"WithoutSoundTheMicrophoneIsNotChecked",
     false,
     false,
     {{"Option2", ""}},
     {},
     "metric\r\n240\r\n.001\r\n1\r\n.125\r\nno\r\n158313\r\n\r\n"},
};
// Test names may hold only letters, digits and underscores, so the dots in case names become
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DefaultSettingsWindow, ::testing::ValuesIn(cases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
});

// What the window shows: the tolerance to four decimals, the wear limit to three, converted
// each time the unit system changes; without sound, no microphone and no filter.
TEST(DefaultSettingsWindowShows, TheLengthsInTheUnitSystemChosen) {
    // Sound is off and units are English, so the four sound controls must be hidden and disabled.
    DefaultsWindowFixture fx(false, false);
    auto window = buildDefaultSettingsWindow(fx.tester);
    Form& form = *window;
    EXPECT_EQ(form.caption, "Default Settings");
    EXPECT_EQ(form("cdntb").text, "0.0010");
    EXPECT_EQ(form("wflp").text, "0.125");
    EXPECT_EQ(form("ast").text, "240");
    for (const char* hidden : {"Label6", "Label7", "msnr", "asfe"}) {
        EXPECT_FALSE(form(hidden).visible) << hidden;
        EXPECT_FALSE(form(hidden).enabled) << hidden;
    }
    clickControl(fx.host, form, form("Option2"));
    // Both values are converted with 25.4 mm to the inch: 0.0010 in × 25.4 = 0.0254 mm and 0.125
    // in × 25.4 = 3.175 mm.
    EXPECT_EQ(form("cdntb").text, "0.0254");
    EXPECT_EQ(form("wflp").text, "3.175");
    EXPECT_EQ(form("Label2").caption, "Center Distance needs to be within (mm.):");
    clickControl(fx.host, form, form("Option2"));  // chosen already: nothing converts again
    EXPECT_EQ(form("cdntb").text, "0.0254");
    clickControl(fx.host, form, form("Option1"));
    // Going back to inches restores the four-decimal text, not a rounded-off value.
    EXPECT_EQ(form("cdntb").text, "0.0010");
    EXPECT_EQ(form("Label5").caption, "Wear Failure Limit (in.):");
}

}  // namespace
}  // namespace gt
