/*
 * Loads and stores the eight default settings in the installation's settings file, one per line,
 * in a fixed order that reading and writing share. Loading starts from the factory values and
 * reads as many lines as the file has. It then puts factory values back for any read value the
 * settings window would refuse, and gathers every problem into one warning. Saving writes all
 * eight lines, then reconfigures a linked sound analyzer and updates the thermocouple captions.
 */
#include "settings/default_settings_file.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/install_path.h"
#include "core/item_reader.h"
#include "core/numeric_text.h"
#include "core/text_file.h"
#include "instruments/sound_analyzer.h"
#include "ui/dialogs.h"
#include "ui/main_window_state.h"

namespace gt {

namespace {

// One units word, four numbers, one thermocouple word and two numbers, as readSettings and
// saveDefaults lay them out.
constexpr int settingCount = 8;

void warn(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "WARNING!", style);
}

// Reads the settings in the order of the file's lines, as far as the file goes; returns how
// many it read.
int readSettings(DefaultSettings& settings, ItemReader& reader) {
    int read = 0;
    // Counts only the settings actually taken, so a file cut short after five lines answers 5.
    auto more = [&] {
        if (!reader.hasMore()) return false;
        ++read;
        return true;
    };
    // Any word but "metric" means English units; likewise, only "extra" means a second
    // thermocouple.
    if (more()) settings.metricUnits = reader.nextText() == "metric";
    for (double* number : {&settings.sealTorqueDelayMinutes, &settings.centerDistanceTolerance,
                           &settings.recordIntervalMinutes, &settings.wearFailureLimit}) {
        if (more()) *number = reader.nextNumber();
    }
    if (more()) settings.secondThermocouple = reader.nextText() == "extra";
    for (double* number : {&settings.micSerialNumber, &settings.soundWeighting}) {
        if (more()) *number = reader.nextNumber();
    }
    return read;
}

// The rules of the Default Settings window's Save, applied to what was read: a setting that
// breaks them takes its factory value. Returns the settings replaced ("record interval 0"),
// empty when none was.
std::string replaceRefusedSettings(TesterState& state) {
    TesterState factory;
    setFactoryDefaults(factory);
    auto& settings = state.defaults;
    std::string refused;
    auto replace = [&](double& value, double factoryValue, const char* name) {
        // Records the name with the refused value before replacing it, joined by ", ", giving e.g.
        // "wear failure limit -1, ANSI sound filter 7".
        refused += (refused.empty() ? "" : ", ") + std::string(name) + " " + shortestNumber(value);
        value = factoryValue;
    };
    struct Positive {
        double* value;
        double factoryValue;
        const char* name;
    };
    // A seal torque delay of 0 is no pause: the torque comes at the first minute's tick, as with 1.
    if (!(settings.sealTorqueDelayMinutes >= 0) || !std::isfinite(settings.sealTorqueDelayMinutes))
        replace(settings.sealTorqueDelayMinutes, factory.defaults.sealTorqueDelayMinutes, "seal torque delay");
    for (const auto& [value, factoryValue, name] :
         {Positive{&settings.centerDistanceTolerance, factory.defaults.centerDistanceTolerance,
                   "center distance tolerance"},
          Positive{&settings.recordIntervalMinutes, factory.defaults.recordIntervalMinutes, "record interval"},
          Positive{&settings.wearFailureLimit, factory.defaults.wearFailureLimit, "wear failure limit"}}) {
        // Written as !(x > 0) so that NaN, which fails every comparison, is refused too;
        // infinities fail isfinite.
        if (!(*value > 0) || !std::isfinite(*value)) replace(*value, factoryValue, name);
    }
    // The filter is a setting only where sound is measured.
    const double weighting = settings.soundWeighting;
    // Only 0 to 3 are filter codes; with sound disabled, whatever was read is kept.
    if (state.installation.soundEnabled && !(weighting == 0 || weighting == 1 || weighting == 2 || weighting == 3))
        replace(settings.soundWeighting, factory.defaults.soundWeighting, "ANSI sound filter");
    return refused;
}

}  // namespace

void setFactoryDefaults(TesterState& state) {
    auto& settings = state.defaults;
    settings.metricUnits = false;
    settings.sealTorqueDelayMinutes = 240;
    settings.centerDistanceTolerance = 0.001;
    settings.recordIntervalMinutes = 1;
    settings.wearFailureLimit = 0.125;
    settings.secondThermocouple = false;
    settings.micSerialNumber = 158313;
    settings.soundWeighting = 0;
}

void loadDefaults(Tester& tester) {
    const auto path = installPath(tester.state, defaultSettingsFileName);
    // Factory values come first so they stay for any setting the file does not reach.
    setFactoryDefaults(tester.state);
    if (!fileExists(path)) {
        try {
            // A missing file is created with the factory values so that the next start finds one.
            saveDefaults(tester);
        } catch (const FileWriteError& error) {
            warn(tester, std::string(defaultSettingsFileName) + " could not be created (" + error.what() +
                             ").  The factory settings are used until the program ends.");
        }
        return;
    }

    std::string problems;
    try {
        auto reader = ItemReader::fromFile(path);
        // With 5 lines read, for example, this says "holds only 5 of its 8 settings. Factory
        // values are used for the other 3."
        if (int read = readSettings(tester.state.defaults, reader); read < settingCount) {
            problems = std::string(defaultSettingsFileName) + " holds only " + std::to_string(read) + " of its " +
                       std::to_string(settingCount) + " settings.  Factory values are used for the other " +
                       std::to_string(settingCount - read) + ".";
        }
        // When both problems occur, the second message is appended after a "\r".
        if (const auto refused = replaceRefusedSettings(tester.state); !refused.empty())
            problems += (problems.empty() ? "" : "\r") + std::string(defaultSettingsFileName) +
                        " holds values that the Default Settings window does not accept: " + refused +
                        ".  Factory values are used for them.";
    } catch (const FileReadError& error) {
        // Reading may have stopped part way, so every setting goes back to its factory value.
        setFactoryDefaults(tester.state);
        problems = std::string(defaultSettingsFileName) + " could not be read (" + error.what() +
                   ").  The factory settings are used.";
    }
    if (!problems.empty()) warn(tester, problems);
    // The main window's unit captions follow the settings now in force, whether factory or read.
    applyUnitLabels(tester);
}

void saveDefaults(Tester& tester) {
    const auto& settings = tester.state.defaults;
    // Lines go in the order readSettings takes them, with numbers in their shortest form.
    rewriteTextFile(installPath(tester.state, defaultSettingsFileName),
                    {settings.metricUnits ? "metric" : "english", shortestNumber(settings.sealTorqueDelayMinutes),
                     shortestNumber(settings.centerDistanceTolerance), shortestNumber(settings.recordIntervalMinutes),
                     shortestNumber(settings.wearFailureLimit), settings.secondThermocouple ? "extra" : "no",
                     shortestNumber(settings.micSerialNumber),
                     // Without sound measurement there is no filter to keep: the line stays empty.
                     tester.state.installation.soundEnabled ? shortestNumber(settings.soundWeighting) : ""});
    const auto& installation = tester.state.installation;
    // At start-up the defaults come before the analyzer is linked: its start configures it.
    const bool analyzerLinked = tester.state.instruments.soundLevelLink != 0;
    // Configures the analyzer only when sound is measured, real hardware is in use and a link
    // exists; a failure there warns without throwing.
    if (installation.soundEnabled && !installation.noHardwareMode && analyzerLinked) {
        if (const auto failure = configureSoundAnalyzer(tester))
            warn(tester, *failure + "  The sound analyzer may still measure with its earlier settings.");
    }
    // Runs even when the analyzer warned, so the captions follow the new thermocouple setting.
    applySecondThermocoupleLabels(tester);
}

}  // namespace gt
