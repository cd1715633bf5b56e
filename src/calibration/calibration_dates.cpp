/*
 * Keeps a small text file recording when each calibration was last saved. Each saved kind gets one
 * line holding its quoted name, its serial day and a readable date. readCalibrationDates parses
 * the file leniently into one optional slot per CalibrationKind. noteCalibrationSaved reads the
 * file, stamps one kind with the host's current time and rewrites the whole file, so the other
 * kinds' dates are carried over. calibrationName ties each kind to the text matched on reading and
 * written on saving.
 */
#include "calibration/calibration_dates.h"

#include <cmath>

#include "core/errors.h"
#include "core/install_path.h"
#include "core/item_reader.h"
#include "core/numeric_text.h"
#include "core/serial_date.h"
#include "core/text_file.h"
#include "ui/dialogs.h"

namespace gt {

std::string calibrationName(CalibrationKind kind) {
    switch (kind) {
        case CalibrationKind::leftTorque: return "left motor torque";
        case CalibrationKind::rightTorque: return "right motor torque";
        case CalibrationKind::sealTorque: return "seal torque";
    }
    return {};
}

CalibrationDates readCalibrationDates(const std::filesystem::path& path) {
    CalibrationDates dates;
    if (!fileExists(path)) return dates;
    try {
        auto lines = readLines(path);
        for (const auto& line : lines) {
            ItemReader items(line, path.string());
            if (!items.hasMore()) continue;
            const std::string name = items.nextText();
            if (!items.hasMore()) continue;
            const double serial = items.nextNumber();
            // A serial that is not finite or is zero or below is skipped, so that kind stays unset
            // as if it had never been saved.
            if (!std::isfinite(serial) || serial <= 0) continue;
            // Lines naming no known kind are ignored. When a name appears on several lines, the
            // last line's serial wins.
            for (std::size_t i = 0; i < calibrationKinds.size(); ++i)
                if (name == calibrationName(calibrationKinds[i])) dates.saved[i] = serial;
        }
    } catch (const FileReadError&) {
        // A read failure partway through drops any dates already parsed, giving none for all
        // kinds.
        return {};
    }
    return dates;
}

void noteCalibrationSaved(Tester& tester, CalibrationKind kind) {
    const auto& state = tester.state;
    // Only installations with a positive age limit keep the file; otherwise nothing is read or
    // written.
    if (!(state.installation.calibrationAgeLimitDays > 0)) return;
    const auto path = installPath(state, calibrationDatesFileName);
    auto dates = readCalibrationDates(path);
    dates.saved[static_cast<std::size_t>(kind)] = tester.host.now();
    // The date text is for the reader of the file; the serial day is what the program reads back.
    std::vector<std::string> lines;
    // Kinds never saved get no line, so the file holds between one and three lines.
    for (std::size_t i = 0; i < calibrationKinds.size(); ++i)
        if (const auto& saved = dates.saved[i])
            lines.push_back("\"" + calibrationName(calibrationKinds[i]) + "\"," + shortestNumber(*saved) + ",\"" +
                            dateTimeText(*saved) + "\"");
    try {
        rewriteTextFile(path, lines);
    } catch (const FileWriteError& error) {
        int style = style::ok;
        showMessage(tester,
                    std::string(calibrationDatesFileName) + " could not be written (" + error.what() +
                        ").  The calibration is saved, but its date is not kept: the next test start will ask for "
                        "it again.",
                    "WARNING!", style);
    }
}

}  // namespace gt
