#include "settings/default_settings_file.h"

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

constexpr int settingCount = 8;

void warn(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "WARNING!", style);
}

// Reads the settings in the order of the file's lines, as far as the file goes; returns how
// many it read.
int readSettings(DefaultSettings& settings, ItemReader& reader) {
    int read = 0;
    auto more = [&] {
        if (!reader.hasMore()) return false;
        ++read;
        return true;
    };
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
    setFactoryDefaults(tester.state);
    if (!fileExists(path)) {
        try {
            saveDefaults(tester);
        } catch (const FileWriteError& error) {
            warn(tester, std::string(defaultSettingsFileName) + " could not be created (" + error.what() +
                             ").  The factory settings are used until the program ends.");
        }
        return;
    }

    try {
        auto reader = ItemReader::fromFile(path);
        if (int read = readSettings(tester.state.defaults, reader); read < settingCount) {
            warn(tester, std::string(defaultSettingsFileName) + " holds only " + std::to_string(read) + " of its " +
                             std::to_string(settingCount) + " settings.  Factory values are used for the other " +
                             std::to_string(settingCount - read) + ".");
        }
    } catch (const FileReadError& error) {
        warn(tester, std::string(defaultSettingsFileName) + " could not be read (" + error.what() +
                         ").  The factory settings are used.");
    }
    applyUnitLabels(tester);
}

void saveDefaults(Tester& tester) {
    const auto& settings = tester.state.defaults;
    rewriteTextFile(installPath(tester.state, defaultSettingsFileName),
                    {settings.metricUnits ? "metric" : "english", shortestNumber(settings.sealTorqueDelayMinutes),
                     shortestNumber(settings.centerDistanceTolerance), shortestNumber(settings.recordIntervalMinutes),
                     shortestNumber(settings.wearFailureLimit), settings.secondThermocouple ? "extra" : "no",
                     shortestNumber(settings.micSerialNumber), shortestNumber(settings.soundWeighting)});
    const auto& installation = tester.state.installation;
    // At start-up the defaults come before the analyzer is linked: its start configures it.
    const bool analyzerLinked = tester.state.instruments.soundLevelLink != 0;
    if (installation.soundEnabled && !installation.noHardwareMode && analyzerLinked) {
        if (const auto failure = configureSoundAnalyzer(tester))
            warn(tester, *failure + "  The sound analyzer may still measure with its earlier settings.");
    }
    applySecondThermocoupleLabels(tester);
}

}  // namespace gt
