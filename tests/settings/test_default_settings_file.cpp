#include <gtest/gtest.h>

#include "settings/default_settings_file.h"
#include "shell/shell_fixture.h"
#include "ui/main_window.h"

namespace gt {
namespace {

using testing::ShownMessage;

struct DefaultSettingsFileTest : ::testing::Test, testing::ShellFixture {
    DefaultSettingsFileTest() { tester.windows.load(buildMainWindow(tester)); }
    DefaultSettings& settings() { return tester.state.defaults; }
};

TEST_F(DefaultSettingsFileTest, MissingFileIsWrittenWithTheFactorySettings) {
    loadDefaults(tester);
    // Without sound measurement the filter's line stays empty.
    EXPECT_EQ(installDir.read("dflt-m5.inp"), "english\r\n240\r\n.001\r\n1\r\n.125\r\nno\r\n158313\r\n\r\n");
    EXPECT_FALSE(settings().metricUnits);
    EXPECT_EQ(settings().micSerialNumber, 158313);
    EXPECT_TRUE(messages->empty());
}

TEST_F(DefaultSettingsFileTest, SettingsReadBackAsSaved) {
    installation().soundEnabled = true;
    loadDefaults(tester);
    settings() = {true, 30, 0.0005, 2.5, 0.1, true, 2044, 1};
    saveDefaults(tester);
    EXPECT_EQ(installDir.read("dflt-m5.inp"), "metric\r\n30\r\n.0005\r\n2.5\r\n.1\r\nextra\r\n2044\r\n1\r\n");
    settings() = {};
    loadDefaults(tester);
    EXPECT_TRUE(settings().metricUnits);
    EXPECT_EQ(settings().sealTorqueDelayMinutes, 30);
    EXPECT_EQ(settings().centerDistanceTolerance, 0.0005);
    EXPECT_EQ(settings().recordIntervalMinutes, 2.5);
    EXPECT_EQ(settings().wearFailureLimit, 0.1);
    EXPECT_TRUE(settings().secondThermocouple);
    EXPECT_EQ(settings().micSerialNumber, 2044);
    EXPECT_EQ(settings().soundWeighting, 1);
    EXPECT_EQ(mainWindow(tester)("lrl", 1).caption, "Torque (N-m):");
}

TEST_F(DefaultSettingsFileTest, WordsAreTakenExactlyAndAnEmptyFilterReadsFlat) {
    mark("dflt-m5.inp", "Metric\r\n240\r\n.001\r\n1\r\n.125\r\nExtra\r\n158313\r\n\r\n");
    loadDefaults(tester);
    EXPECT_FALSE(settings().metricUnits);
    EXPECT_FALSE(settings().secondThermocouple);
    EXPECT_EQ(settings().soundWeighting, 0);
    EXPECT_TRUE(messages->empty());
}

// What is missing, and what the Default Settings window would refuse to save, takes its factory
// value; one warning says which.
TEST_F(DefaultSettingsFileTest, ShortFileKeepsFactoryValuesForWhatIsMissingAndSaysSoOnce) {
    mark("dflt-m5.inp", "metric\r\n60\r\nabout .002\r\n");
    loadDefaults(tester);
    EXPECT_TRUE(settings().metricUnits);
    EXPECT_EQ(settings().sealTorqueDelayMinutes, 60);
    EXPECT_EQ(settings().centerDistanceTolerance, 0.001);  // text where a number belongs reads 0
    EXPECT_EQ(settings().recordIntervalMinutes, 1);
    EXPECT_EQ(settings().wearFailureLimit, 0.125);
    EXPECT_EQ(settings().micSerialNumber, 158313);
    EXPECT_EQ(*messages, (std::vector<ShownMessage>{
                             {"WARNING!",
                              "dflt-m5.inp holds only 3 of its 8 settings.  Factory values are used for the other "
                              "5.\rdflt-m5.inp holds values that the Default Settings window does not accept: center "
                              "distance tolerance 0.  Factory values are used for them."}}));
    EXPECT_EQ(mainWindow(tester)("lrl", 2).caption, "Wear (mm.):");
}

// A seal torque delay of 0 is no pause (the torque comes at the first minute's tick) and is read
// as it stands; only a delay that no pause could have takes the factory 240 minutes.
TEST_F(DefaultSettingsFileTest, ASealTorqueDelayOfZeroIsKeptAndOnlyANegativeOneIsReplaced) {
    struct Case {
        const char* line;
        double delay;
        bool warned;
    };
    for (const auto& [line, delay, warned] : {Case{"0", 0, false}, Case{"1", 1, false}, Case{"-5", 240, true}}) {
        mark("dflt-m5.inp", std::string("english\r\n") + line + "\r\n.001\r\n1\r\n.125\r\nno\r\n158313\r\n\r\n");
        const auto shownBefore = messages->size();
        loadDefaults(tester);
        EXPECT_EQ(settings().sealTorqueDelayMinutes, delay) << line;
        ASSERT_EQ(messages->size(), shownBefore + (warned ? 1 : 0)) << line;
        if (warned) EXPECT_NE(messages->back().text.find("seal torque delay -5"), std::string::npos);
    }
}

// Loading applies Save's rules: no test could start on a record interval of 0, and the analyzer
// knows no fifth weighting. Without sound measurement the filter is no setting and is let be.
TEST_F(DefaultSettingsFileTest, ValuesThatSaveRefusesFallBackToTheFactoryValuesWithOneWarning) {
    for (const bool sound : {true, false}) {
        installation().soundEnabled = sound;
        mark("dflt-m5.inp", "english\r\n30\r\n.002\r\n0\r\n-.1\r\nno\r\n2044\r\n5\r\n");
        const auto shownBefore = messages->size();
        loadDefaults(tester);
        EXPECT_EQ(settings().sealTorqueDelayMinutes, 30);
        EXPECT_EQ(settings().centerDistanceTolerance, 0.002);
        EXPECT_EQ(settings().recordIntervalMinutes, 1);
        EXPECT_EQ(settings().wearFailureLimit, 0.125);
        EXPECT_EQ(settings().soundWeighting, sound ? 0 : 5);
        ASSERT_EQ(messages->size(), shownBefore + 1);
        EXPECT_EQ(messages->back().text,
                  std::string("dflt-m5.inp holds values that the Default Settings window does not accept: record "
                              "interval 0, wear failure limit -.1") +
                      (sound ? ", ANSI sound filter 5" : "") + ".  Factory values are used for them.");
    }
}

}  // namespace
}  // namespace gt
