/*
 * Turns the installation folder's marker files into the settings of tester.state.installation and
 * shows or hides the main-window controls that depend on them. A marker counts by the presence of
 * its file. Some markers also carry numbers read with ItemReader. A file that cannot be read gives
 * zeros (markerNumbers) or standard values (readInstallationConstants), together with a warning
 * box. readSoundMarker, readEfficiencyMarker and readSealsMarker read noHardwareMode, so
 * readMachineMarkers must run before them.
 */
#include "shell/installation_markers.h"

#include <array>
#include <cmath>
#include <string>

#include "core/errors.h"
#include "core/install_path.h"
#include "core/item_reader.h"
#include "core/numeric_text.h"
#include "core/text_file.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"

namespace gt {

namespace {

// Disables the control as well as hiding it, so it cannot be invoked while out of sight.
void hideAndDisable(Control& control) {
    control.visible = false;
    control.enabled = false;
}

void warn(Tester& tester, const std::string& text) {
    int style = style::ok;
    showMessage(tester, text, "WARNING!", style);
}

// A colour number as the palette knows it; a value far out of range gives colour 0.
int colorNumber(double value) {
    // The negated test also catches NaN, which fails every comparison. For example, 40000 or NaN
    // give 0, and 11.6 gives 12.
    if (!(std::fabs(value) < 32768)) return 0;
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

bool markerPresent(const Tester& tester, std::string_view name) { return fileExists(installPath(tester.state, name)); }

MarkerNumbers readMarkerNumbers(const Tester& tester, std::string_view name, std::size_t count) {
    // Starts with count zeros, none read and no error, so a short file leaves zeros after the
    // numbers it held.
    MarkerNumbers numbers{std::vector<double>(count, 0.0), 0, {}};
    try {
        auto reader = ItemReader::fromFile(installPath(tester.state, name));
        // Stops at count even if the file holds more; read ends as the number actually taken.
        for (; numbers.read < count && reader.hasMore(); ++numbers.read)
            numbers.values[numbers.read] = reader.nextNumber();
    } catch (const FileReadError& error) {
        // A read failure discards any numbers taken before it, so callers never see a partial set
        // together with an error.
        numbers.values.assign(count, 0.0);
        numbers.read = 0;
        numbers.error = error.what();
    }
    return numbers;
}

std::vector<double> markerNumbers(Tester& tester, std::string_view name, std::size_t count) {
    auto numbers = readMarkerNumbers(tester, name, count);
    // Only a read failure is reported; a short file silently gives 0 for the numbers it lacks.
    if (!numbers.error.empty())
        warn(tester, "The installation file " + std::string(name) + " could not be read (" + numbers.error +
                         ").  Its numbers are taken as 0.");
    return numbers.values;
}

void readInstallationConstants(Tester& tester, std::string_view name, std::span<double* const> fields,
                               std::span<const double> standard, ConstantRange range) {
    // The standard values go in first, so an absent file, or any number the file lacks or refuses,
    // leaves them in place.
    for (std::size_t i = 0; i < fields.size(); ++i) *fields[i] = standard[i];
    if (!markerPresent(tester, name)) return;
    auto numbers = readMarkerNumbers(tester, name, fields.size());
    // Blanks and text read as 0, so a positive-only constant refuses them along with 0 itself.
    std::vector<std::size_t> outOfRange;
    // Only the numbers actually read are judged, and outOfRange records their 1-based positions
    // for the message. For example, with the positive range, 30 and -2 keep 30 and list position
    // 2.
    for (std::size_t i = 0; i < numbers.read; ++i) {
        const double value = numbers.values[i];
        if (std::isfinite(value) && (range == ConstantRange::anyFinite || value > 0))
            *fields[i] = value;
        else
            outOfRange.push_back(i + 1);
    }
    // There is no warning when every field got a usable number from the file.
    if (numbers.read == fields.size() && outOfRange.empty()) return;

    std::string standardText;
    for (double value : standard) standardText += (standardText.empty() ? "" : ", ") + shortestNumber(value);
    // The reason names a read failure first, else a short file, else nothing, so the out-of-range
    // part below can join it with " and has".
    std::string reason = !numbers.error.empty()         ? " could not be read (" + numbers.error + ")"
                         : numbers.read < fields.size() ? " holds only " + std::to_string(numbers.read) + " of its " +
                                                              std::to_string(fields.size()) + " numbers"
                                                        : "";
    if (!outOfRange.empty()) {
        std::string positions;
        for (std::size_t i = 0; i < outOfRange.size(); ++i)
            positions += (i == 0 ? "" : i + 1 == outOfRange.size() ? " and " : ", ") + std::to_string(outOfRange[i]);
        reason += std::string(reason.empty() ? " has" : " and has") +
                  (outOfRange.size() == 1 ? " an unusable value as number " : " unusable values as numbers ") +
                  positions + (range == ConstantRange::positive ? " (each must be a number above 0)" : "");
    }
    // For example, a backlash.dat holding only -1 gives " holds only 1 of its 2 numbers and has an
    // unusable value as number 1 (each must be a number above 0)".
    const std::string replaced = outOfRange.empty() ? "missing" : "missing or unusable";
    warn(tester, "The installation file " + std::string(name) + reason + ".  The standard values (" + standardText +
                     ") are used for what is " + replaced + ".");
}

void readPlotColors(Tester& tester) {
    auto& installation = tester.state.installation;
    // Index 0 is not touched by the loop below, so the file can replace only entries 1 to 5.
    installation.plotColor = {0, 9, 2, 12, 11, 5};
    installation.plotColorName = {"", "blue", "green", "red", "cyan", "magenta"};
    if (!markerPresent(tester, "altcolor.yes")) return;
    try {
        auto reader = ItemReader::fromFile(installPath(tester.state, "altcolor.yes"));
        // Each of the five curves takes a number, then a name, in turn. A file that ends early
        // leaves the rest at their defaults, and a failure partway keeps what was already
        // replaced.
        for (int i = 1; i <= 5; ++i) {
            if (reader.hasMore()) installation.plotColor[i] = colorNumber(reader.nextNumber());
            if (reader.hasMore()) installation.plotColorName[i] = reader.nextText();
        }
    } catch (const FileReadError& error) {
        warn(tester, std::string("The installation file altcolor.yes could not be read (") + error.what() +
                         ").  The colours it holds are not used.");
    }
}

void readMachineMarkers(Tester& tester) {
    auto& installation = tester.state.installation;
    auto& form = mainWindow(tester);

    installation.ethernetController = markerPresent(tester, "ethernet.yes");
    installation.controllerWatchdog = markerPresent(tester, "watchdog.yes");
    installation.vs1sdOption = markerPresent(tester, "vs1sd.yes");

    installation.glentekAmps = markerPresent(tester, "glentek.yes");
    // Only the first number of glentek.yes is used, as the scale.
    installation.glentekValue = installation.glentekAmps ? markerNumbers(tester, "glentek.yes", 1)[0] : 0;
    // The motor currents are divided by this scale: without a usable one they read 0, and the
    // operator learns why before the first test rather than from its records.
    if (installation.glentekAmps && !(std::isfinite(installation.glentekValue) && installation.glentekValue != 0)) {
        installation.glentekValue = 0;
        warn(tester,
             "The installation file glentek.yes holds no current scale of the amplifiers (its first number "
             "is missing or 0).  The motor currents will read 0.");
    }
    installation.backlashProbeTorque = installation.glentekAmps ? 15 : 7;

    installation.client1Option = markerPresent(tester, "client1.yes");
    if (installation.client1Option) {
        // The first client option shows a label and the sixth lr control; the second client option
        // changes no control here.
        form("Label4").visible = true;
        form("lr", 6).visible = true;
    }
    installation.client2Option = markerPresent(tester, "client2.yes");
    installation.noHardwareMode = markerPresent(tester, "progwork.yes");
    installation.workshopOption = markerPresent(tester, "zdqwork.yes");
    installation.noController = markerPresent(tester, "nodmc.yes");
    installation.noCenterDistanceScale = markerPresent(tester, "noscale.yes");
    if (installation.noCenterDistanceScale) hideAndDisable(form("mnuscd"));
}

void readOptionMarkers(Tester& tester) {
    auto& installation = tester.state.installation;
    installation.auxEncoders = markerPresent(tester, "aux_encoders.yes");
    installation.backlashOption = markerPresent(tester, "backlash.yes");

    installation.ampSplit = markerPresent(tester, "amp_split.yes");
    installation.ampSplitA = {0, 0};
    installation.ampSplitB = {0, 0};
    if (installation.ampSplit) {
        auto numbers = markerNumbers(tester, "amp_split.yes", 4);
        // The four numbers interleave: the first and third go to A, the second and fourth to B.
        installation.ampSplitA = {numbers[0], numbers[2]};
        installation.ampSplitB = {numbers[1], numbers[3]};
    }

    installation.alarmOption = markerPresent(tester, "alarm.yes");
    installation.alarmValue = installation.alarmOption ? markerNumbers(tester, "alarm.yes", 1)[0] : 0;

    // backlash.dat has standard values, unlike the .yes markers: a short file keeps them for what
    // it lacks rather than putting a gain of 0 into the drive modes.
    const std::array<double*, 2> backlashFields{&installation.backlashDat1, &installation.backlashDat2};
    const std::array<double, 2> backlashStandard{30, 1};
    readInstallationConstants(tester, "backlash.dat", backlashFields, backlashStandard, ConstantRange::positive);

    installation.raytekProbe = markerPresent(tester, "raytek.yes");
    installation.raytekLow = 0;
    installation.raytekScale = 0;
    if (installation.raytekProbe) {
        auto numbers = markerNumbers(tester, "raytek.yes", 2);
        installation.raytekLow = numbers[0];
        // The scale is twice a tenth of the span between the two numbers. For example, 0 and 500
        // give low 0 and scale 100.
        installation.raytekScale = 2 * ((numbers[1] - numbers[0]) / 10);
    }
    installation.raytekKType = markerPresent(tester, "raytek_k.yes");
}

void readSoundMarker(Tester& tester) {
    auto& installation = tester.state.installation;
    // Depends on noHardwareMode, so readMachineMarkers must have run first.
    installation.soundEnabled = !markerPresent(tester, "nosound.yes") && !installation.noHardwareMode;
    if (!installation.soundEnabled) mainWindow(tester)("lrl", 6).visible = false;
}

void readEfficiencyMarker(Tester& tester) {
    auto& installation = tester.state.installation;
    installation.efficiencyEnabled = markerPresent(tester, "effic.yes") && !installation.noHardwareMode;
    if (installation.efficiencyEnabled) return;
    auto& form = mainWindow(tester);
    form("lrl", 4).visible = false;
    form("lbl_wt", 1).visible = false;
    form("lbl_wt", 4).visible = false;
    form("Label11").visible = false;
    // Hides and disables every graph entry that draws efficiency, alone, with other quantities, or
    // over several tests.
    for (const char* graph : {"mnusge", "mnusgwe", "mnusgei", "mnusges", "mnusgwei", "mnusgome"})
        hideAndDisable(form(graph));
}

void readSealsMarker(Tester& tester) {
    auto& installation = tester.state.installation;
    const bool noSeals = markerPresent(tester, "noseals.yes");
    installation.sealsOn = !noSeals;
    // The menu follows the file, while sealsOn is then forced off without the machine, so the two
    // can differ.
    showSealsMenu(tester, noSeals);
    if (installation.noHardwareMode) installation.sealsOn = false;
}

}  // namespace gt
