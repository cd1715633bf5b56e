#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "core/form_events.h"
#include "core/numeric_text.h"
#include "devices/controller_connection.h"
#include "instruments/acquisition_fixture.h"
#include "instruments/temperature_window.h"
#include "ui/main_window.h"

namespace gt {
namespace {

using namespace testing;

// The acquisition fixture with the main window whose menus the window takes and gives back.
struct TemperatureWindowFixture : AcquisitionFixture {
    TemperatureWindowFixture() { windows.load(buildMainWindow(tester)).visible = true; }

    // Calls `look` on every pass of the event loop while the window shows, until it returns true.
    void everyPass(std::function<bool(Form&)> look) {
        host.post([this, look] {
            Form* form = windows.find("tempread");
            if (form && form->visible && look(*form)) return;
            everyPass(look);
        });
    }

    // Shows the window and presses Exit once it has shown `readings` readings.
    void showUntilReadings(int readings, std::function<void(Form&)> onEachReading = {}) {
        everyPass([this, readings, onEachReading, shown = 0](Form& form) mutable {
            if (transfers() == shown) return false;
            ++shown;
            if (onEachReading) onEachReading(form);
            if (shown < readings) return false;
            clickControl(host, form, form("Command1"));
            return true;
        });
        showTemperatures(tester);
    }

    // Readings taken so far: transfers on the unit, or without hardware what the test counted.
    int transfers() const {
        if (tester.state.installation.noHardwareMode) return noHardwareReadings;
        return static_cast<int>(std::count_if(driver.calls().begin(), driver.calls().end(),
                                              [](const auto& call) { return call.call == "adcTransferStart"; }));
    }
    int noHardwareReadings = 0;

    bool menusIdle() {
        Form& main = mainWindow(tester);
        return main("mnuc").enabled && main("mnus").enabled && !main("mnustp").enabled;
    }
};

struct ShownCase {
    const char* name;
    std::function<void(TemperatureWindowFixture&)> install;
    const char* probeName;
    const char* probe;
    bool secondShown;
    const char* secondName;
    const char* second;
};
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class ShowingAReading : public ::testing::TestWithParam<ShownCase> {};

// Probe 2.97 V (30 °C on the default sense resistor); thermocouples 30 °C (second) and 40 °C
// (alarm). What the window shows, and that the shared readings stay in °F whatever it shows.
TEST_P(ShowingAReading, InTheInstallationsUnits) {
    TemperatureWindowFixture fx;
    fx.inputs.set(3, probeVoltageFlags, 2.97f);
    fx.inputs.set(4, thermocoupleFlags, 30.0f);
    fx.inputs.set(5, thermocoupleFlags, 40.0f);
    GetParam().install(fx);
    fx.openQuietly();

    fx.showUntilReadings(1, [&](Form& form) {
        EXPECT_EQ(form.caption, "Temperature Readings");
        EXPECT_EQ(form("Label1").caption, GetParam().probeName);
        EXPECT_EQ(form("Label3").caption, GetParam().probe);
        EXPECT_EQ(form("Label2").caption, GetParam().secondName);
        EXPECT_EQ(form("Label2").visible, GetParam().secondShown);
        EXPECT_EQ(form("Label4").visible, GetParam().secondShown);
        EXPECT_EQ(form("Label4").caption, GetParam().second) << "computed even while hidden";
    });

    const auto& reading = fx.state().instruments.instrumentReading;
    if (!fx.state().installation.raytekKType) {
        EXPECT_NEAR(reading[4], 86, 1e-4);
    }
    if (fx.state().defaults.secondThermocouple) {
        EXPECT_NEAR(reading[5], 86, 1e-4);
    }
    EXPECT_EQ(fx.windows.find("tempread"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Installations, ShowingAReading,
    ::testing::Values(
        // Without the second thermocouple entry 5 is not scanned and keeps its 0.
        ShownCase{"English", [](auto&) {}, "Infrared Probe (°F):", "86.0", false, "2nd Probe (°F):", ".0"},
        ShownCase{"SecondThermocouple", [](auto& fx) { fx.state().defaults.secondThermocouple = true; },
                  "Infrared Probe (°F):", "86.0", true, "2nd Probe (°F):", "86.0"},
        ShownCase{"SiWithSecondThermocouple",
                  [](auto& fx) {
                      fx.state().defaults.metricUnits = true;
                      fx.state().defaults.secondThermocouple = true;
                  },
                  "Infrared Probe (°C):", "30.0", true, "2nd Probe (°C):", "30.0"},
        // The alarm thermocouple is scanned after the second one, which still reads in °F.
        ShownCase{"AlarmAndSecondThermocouple",
                  [](auto& fx) {
                      fx.state().installation.alarmOption = true;
                      fx.state().defaults.secondThermocouple = true;
                  },
                  "Infrared Probe (°F):", "86.0", true, "2nd Probe (°F):", "86.0"},
        // A thermocouple probe at -17.5 °C reads 0.5 °F: no zero before the point.
        ShownCase{"BelowOneDegree",
                  [](auto& fx) {
                      fx.state().installation.raytekKType = true;
                      fx.inputs.set(3, thermocoupleFlags, -17.5f);
                  },
                  "Infrared Probe (°F):", ".5", false, "2nd Probe (°F):", ".0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TheTemperatureWindowWithoutHardware, ShowsTheSimulatedReadingsRefreshedEveryRound) {
    TemperatureWindowFixture fx;
    fx.state().installation.noHardwareMode = true;
    double last = 0;
    fx.everyPass([&](Form&) {
        const double probe = fx.state().instruments.instrumentReading[4];
        if (probe != last) {
            last = probe;
            ++fx.noHardwareReadings;
        }
        return false;
    });
    std::vector<std::string> shown;
    fx.showUntilReadings(5, [&](Form& form) {
        shown.push_back(form("Label3").caption);
        shown.push_back(form("Label4").caption);
    });

    ASSERT_EQ(shown.size(), 10u);
    for (const auto& caption : shown) {
        EXPECT_EQ(caption.size(), 5u) << caption;
        EXPECT_TRUE(numericValue(caption) >= 100.0 && numericValue(caption) <= 110.0) << caption;
    }
}

TEST(TheTemperatureWindow, ExitEndsItAtTheEndOfTheWaitInProgress) {
    TemperatureWindowFixture fx;
    fx.openQuietly();
    double pressed = 0;
    int readingsWhenPressed = 0;
    fx.everyPass([&](Form& form) {
        EXPECT_FALSE(mainWindow(fx.tester)("mnuc").enabled) << "menus busy while the window shows";
        // Pressed as the second acquisition ends: as late as a press during it is seen.
        if (fx.transfers() < 2) return false;
        pressed = fx.host.clockSeconds();
        readingsWhenPressed = fx.transfers();
        clickControl(fx.host, form, form("Command1"));
        return true;
    });
    const double opened = fx.host.clockSeconds();

    showTemperatures(fx.tester);

    // Two rounds of 3.2 s acquisition and 3 s wait.
    EXPECT_NEAR(pressed - opened, 3.2 + 3 + 3.2, 0.1);
    EXPECT_LE(fx.host.clockSeconds() - pressed, 3.1);
    EXPECT_EQ(fx.transfers(), readingsWhenPressed);
    EXPECT_EQ(fx.windows.find("tempread"), nullptr);
    EXPECT_TRUE(fx.menusIdle());
    EXPECT_TRUE(fx.messages->empty());
}

// An Ethernet controller that answers every command with the same text.
struct OneReplyController : ControllerConnection {
    std::string reply = "68266";
    void setAddress(const std::string&) override {}
    std::string command(const std::string&, const std::string&, const std::string&, bool) override { return reply; }
};

struct FailureCase {
    const char* name;
    std::function<void(TemperatureWindowFixture&, OneReplyController&)> fail;
    const char* report;
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class AFailingReading : public ::testing::TestWithParam<FailureCase> {};

// The window would otherwise stay open over a main window whose menus nobody gives back.
TEST_P(AFailingReading, IsReportedAndClosesTheWindowWithTheMenusIdle) {
    TemperatureWindowFixture fx;
    OneReplyController controller;
    fx.devices.controllerConnection = &controller;
    fx.state().installation.noController = false;
    fx.state().installation.ethernetController = true;
    fx.openQuietly();

    fx.everyPass([&](Form&) {
        if (fx.transfers() == 0) return false;
        GetParam().fail(fx, controller);
        return true;
    });
    showTemperatures(fx.tester);

    ASSERT_EQ(fx.messages->size(), 1u);
    EXPECT_EQ(fx.messages->front().title, "ERROR!");
    EXPECT_EQ(fx.messages->front().text, GetParam().report);
    EXPECT_EQ(fx.windows.find("tempread"), nullptr);
    EXPECT_TRUE(fx.menusIdle());
    EXPECT_EQ(fx.transfers(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AFailingReading,
    ::testing::Values(FailureCase{"AcquisitionUnit", [](auto& fx, auto&) { fx.unit.failNextCall("adcArm"); },
                                  "The temperatures could not be read:\rPersonalDaq Error : 2D in adcArm"},
                      FailureCase{"ControllerReply", [](auto&, auto& controller) { controller.reply = "1E999"; },
                                  "The temperatures could not be read:\rThe controller's reply to \"TVX\" holds no "
                                  "number: \"1E999\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gt
