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
    EXPECT_EQ(installDir.read("dflt-m5.inp"), "english\r\n240\r\n.001\r\n1\r\n.125\r\nno\r\n158313\r\n0\r\n");
    EXPECT_FALSE(settings().metricUnits);
    EXPECT_EQ(settings().micSerialNumber, 158313);
    EXPECT_TRUE(messages->empty());
}

TEST_F(DefaultSettingsFileTest, SettingsReadBackAsSaved) {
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

TEST_F(DefaultSettingsFileTest, ShortFileKeepsFactoryValuesForWhatIsMissingAndSaysSoOnce) {
    mark("dflt-m5.inp", "metric\r\n60\r\nabout .002\r\n");
    loadDefaults(tester);
    EXPECT_TRUE(settings().metricUnits);
    EXPECT_EQ(settings().sealTorqueDelayMinutes, 60);
    EXPECT_EQ(settings().centerDistanceTolerance, 0);  // text where a number belongs
    EXPECT_EQ(settings().recordIntervalMinutes, 1);
    EXPECT_EQ(settings().wearFailureLimit, 0.125);
    EXPECT_EQ(settings().micSerialNumber, 158313);
    EXPECT_EQ(*messages, (std::vector<ShownMessage>{{"WARNING!",
                                                     "dflt-m5.inp holds only 3 of its 8 settings.  Factory "
                                                     "values are used for the other 5."}}));
    EXPECT_EQ(mainWindow(tester)("lrl", 2).caption, "Wear (mm.):");
}

}  // namespace
}  // namespace gt
