/*
 * Keeps the zoom percent of all windows between starts. loadWindowZoom reads the first line of
 * zoom.txt. setZoom applies a new zoom, refreshes the View menu and rewrites the file with the
 * percent the windows report. showZoomMenu enables Zoom In and Zoom Out only where another step
 * stays within Windows' limits.
 */
#include "ui/window_zoom.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <string>

#include "core/errors.h"
#include "core/install_path.h"
#include "core/text_file.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

// The whole line must be the number: "150", or "150" with blanks round it.
std::optional<int> zoomOnLine(const std::string& line) {
    // Blanks, tabs and CR are trimmed, so a line from a CRLF file still parses. A blank line gives
    // no zoom.
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::nullopt;
    const auto last = line.find_last_not_of(" \t\r");
    int percent = 0;
    const char* begin = line.data() + first;
    const char* end = line.data() + last + 1;
    const auto [stop, error] = std::from_chars(begin, end, percent);
    // from_chars must use the whole trimmed text, so "150x" and "1 50" are refused.
    if (error != std::errc{} || stop != end) return std::nullopt;
    // An out-of-range number counts as no zoom, and the caller falls back to minZoom.
    if (percent < Windows::minZoom || percent > Windows::maxZoom) return std::nullopt;
    return percent;
}

void setZoom(Tester& tester, int percent) {
    tester.windows.setZoomPercent(percent);
    showZoomMenu(tester);
    // The file keeps the zoom the windows report, not the one asked for.
    const int shown = tester.windows.zoomPercent();
    try {
        rewriteTextFile(installPath(tester.state, windowZoomFile), {std::to_string(shown)});
    } catch (const FileWriteError& error) {
        int style = style::ok;
        showMessage(tester,
                    std::string(windowZoomFile) + " could not be written (" + error.what() + ").  The windows are at " +
                        std::to_string(shown) + " % now, but the next start of the program will show them as before.",
                    "WARNING!", style);
    }
}

}  // namespace

void loadWindowZoom(Tester& tester) {
    std::ifstream file(installPath(tester.state, windowZoomFile));
    std::string line;
    std::optional<int> percent;
    if (file && std::getline(file, line)) percent = zoomOnLine(line);
    // A missing or unreadable file, or an invalid first line, gives minZoom.
    tester.windows.setZoomPercent(percent.value_or(Windows::minZoom));
    showZoomMenu(tester);
}

// No bound is checked here; showZoomMenu disables the item once a step would leave the range.
void zoomIn(Tester& tester) { setZoom(tester, tester.windows.zoomPercent() + zoomStep); }

void zoomOut(Tester& tester) { setZoom(tester, tester.windows.zoomPercent() - zoomStep); }

void zoomToActualSize(Tester& tester) { setZoom(tester, Windows::minZoom); }

void showZoomMenu(Tester& tester) {
    Form* form = tester.windows.find("mainmnu");
    if (!form) return;
    const int percent = tester.windows.zoomPercent();
    (*form)("mnuzin").enabled = percent < Windows::maxZoom;
    (*form)("mnuzout").enabled = percent > Windows::minZoom;
}

}  // namespace gt
