/*
 * Builds and runs the catalogue window: a filter box, an order combo, a fixed-width list of
 * archived tests, a detail line and a row of action buttons. One CatalogueView, shared by the
 * event handlers through a shared_ptr, holds the catalogue read from the installation and the
 * filtered, sorted subset on screen. List indices refer to that shown subset. rebuild rereads the
 * files, and show reapplies filter and order while trying to keep the selected test selected. A
 * second showCatalogue, or refreshOpenCatalogue, fires the Refresh handler of the open window
 * instead of building another one.
 */
#include "lab/catalogue_window.h"

#include <cstdio>
#include <memory>

#include "core/errors.h"
#include "core/serial_date.h"
#include "graphs/saved_graphs.h"
#include "lab/export_actions.h"
#include "lab/load_life_window.h"
#include "lab/report_command.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

constexpr const char* windowName = "catalog";
// orderOf turns an index in this array into a CatalogueOrder by a cast, so these names must follow
// that enum's order.
constexpr const char* orderNames[] = {"Name", "Started", "Torque", "Cycles", "Ending"};

struct CatalogueView {
    // Every entry read by the last rebuild; shown is the filtered, sorted subset, index for index
    // with the list box's items.
    std::vector<CatalogueEntry> all;
    std::vector<CatalogueEntry> shown;
};

std::unique_ptr<Form> buildCatalogueWindow() {
    auto form = std::make_unique<Form>(windowName, "Test Catalogue", Rect{300, 300, 13200, 7800});
    form->add(ControlKind::Label, "filterl", "Filter:", {120, 150, 700, 285});
    form->add(ControlKind::TextBox, "filter", "", {840, 105, 2400, 315});
    form->add(ControlKind::Label, "orderl", "Order by:", {3480, 150, 900, 285});
    auto& order = form->add(ControlKind::ComboBox, "order", "", {4440, 105, 1700, 315});
    for (const char* name : orderNames) order.addItem(name);
    // The window opens ordered by Name, at index 0.
    order.text = orderNames[0];
    order.listIndex = 0;
    form->add(ControlKind::Label, "count", "", {6400, 150, 6600, 285});
    auto& list = form->add(ControlKind::ListBox, "tests", "", {120, 540, 12840, 5400});
    // A monospaced font, so that catalogueLine's padded columns line up.
    list.font.name = "Courier New";
    form->add(ControlKind::Label, "detail", "", {120, 6030, 12840, 570});
    int left = 120;
    // Buttons run left to right, 1830 twips apart (1740 wide plus a 90 gap), so the seventh starts
    // at 120 + 6 × 1830 = 11100.
    for (auto [name, caption] : {std::pair{"graphs", "&Graphs"},
                                 {"report", "Re&port"},
                                 {"csv", "Export &CSV"},
                                 {"hdf5", "Export &HDF5"},
                                 {"loadlife", "&Load-Life"},
                                 {"refresh", "&Refresh"},
                                 {"close", "C&lose"}}) {
        form->add(ControlKind::Button, name, caption, {left, 6780, 1740, 420});
        left += 1830;
    }
    return form;
}

std::string fixed(const char* format, double value) {
    char text[32];
    // snprintf cuts the text at 31 characters plus its terminator, so an oversized number is
    // truncated rather than overrunning the buffer.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string padded(std::string text, std::size_t width) {
    // The text is cut to width, then padded with blanks: ("Gear", 6) gives "Gear  " and
    // ("Gearbox1", 6) gives "Gearbo".
    if (text.size() > width) text.resize(width);
    text.resize(width, ' ');
    return text;
}

CatalogueOrder orderOf(const Form& form) {
    // Matches the combo's text, not its index; text that is none of the names falls back to name
    // order.
    for (int i = 0; i < 5; ++i)
        if (form("order").text == orderNames[i]) return static_cast<CatalogueOrder>(i);
    return CatalogueOrder::name;
}

void show(Form& form, CatalogueView& view) {
    // The selected test is remembered by name before the list is rebuilt, because its index can
    // move once the filter or order changes.
    const int was = form("tests").listIndex;
    const std::string selectedName =
        was >= 0 && was < static_cast<int>(view.shown.size()) ? view.shown[static_cast<std::size_t>(was)].name : "";
    view.shown = filterCatalogue(view.all, form("filter").text);
    sortCatalogue(view.shown, orderOf(form));
    auto& list = form("tests");
    list.items.clear();
    // The selection defaults to the first line, or to -1 when nothing passes the filter. The loop
    // moves it to the remembered name if that test is still shown; with duplicate names, the last
    // match wins.
    list.listIndex = view.shown.empty() ? -1 : 0;
    for (const auto& entry : view.shown) {
        if (entry.name == selectedName) list.listIndex = static_cast<int>(list.items.size());
        list.items.push_back(catalogueLine(entry));
    }
    form("count").caption = std::to_string(view.shown.size()) + " of " + std::to_string(view.all.size()) + " tests";
    // The detail is cleared, since it may describe a test that is no longer selected.
    form("detail").caption = "";
}

void rebuild(Tester& tester, Form& form, CatalogueView& view) {
    try {
        view.all = buildCatalogue(tester.state.installation.installDir);
    } catch (const FileReadError& error) {
        // On a read failure the list is emptied and the message shown. show still runs afterwards,
        // so the count reads "0 of 0 tests".
        view.all.clear();
        int style = style::ok;
        showMessage(tester, std::string("The list of archived tests could not be read (") + error.what() + ").",
                    "ERROR!", style);
    }
    show(form, view);
}

const CatalogueEntry* selected(const Form& form, const CatalogueView& view) {
    const int index = form("tests").listIndex;
    // A selection of -1, or an index left over from a longer list, gives nullptr.
    if (index < 0 || index >= static_cast<int>(view.shown.size())) return nullptr;
    return &view.shown[static_cast<std::size_t>(index)];
}

// The selected test, or none after asking the operator to select one.
const CatalogueEntry* chosen(Tester& tester, const Form& form, const CatalogueView& view) {
    const auto* entry = selected(form, view);
    if (!entry) {
        int style = style::ok;
        showMessage(tester, "Select a test first.", "Test Catalogue", style);
    }
    return entry;
}

}  // namespace

std::string catalogueLine(const CatalogueEntry& entry) {
    // A start of 0 or less shows as blanks; otherwise the first 16 characters of dateTimeText are
    // used.
    const std::string started = entry.started > 0 ? dateTimeText(entry.started).substr(0, 16) : "";
    return padded(entry.name, 10) + " " + padded(started, 16) + " " + padded(entry.operatorName, 10) + " " +
           padded(entry.materials, 16) + " " + fixed("%7.0f in-lb", entry.torque) + " " +
           fixed("%5.0f RPM", entry.speed) + " " + fixed("%7.1f h", entry.hoursRun) + " " +
           fixed("%10.0f cycles", entry.cycles) + "  " + endingText(entry.ending);
}

void showCatalogue(Tester& tester) {
    Form* form = tester.windows.find(windowName);
    if (!form) {
        form = &tester.windows.load(buildCatalogueWindow());
        Form& window = *form;
        auto view = std::make_shared<CatalogueView>();
        // The handlers capture the window by reference and the view by shared_ptr copies, so the
        // view lasts as long as the handlers that hold it.
        window("filter").onChange = [&window, view] { show(window, *view); };
        window("order").onClick = [&window, view] { show(window, *view); };
        window("order").onChange = [&window, view] { show(window, *view); };
        window("tests").onClick = [&window, view] {
            if (const auto* entry = selected(window, *view))
                window("detail").caption = entry->name + ": " + entry->geometry + "; " + entry->stem.string();
        };
        window("graphs").onClick = [&tester, &window, view] {
            if (const auto* entry = chosen(tester, window, *view))
                graphNamedTest(tester, entry->name, 1, tester.state.installation.efficiencyEnabled ? 1 : 0, 1, 0);
        };
        window("report").onClick = [&tester, &window, view] {
            if (const auto* entry = chosen(tester, window, *view)) showTestReport(tester, entry->name, entry->stem);
        };
        window("csv").onClick = [&tester, &window, view] {
            if (const auto* entry = chosen(tester, window, *view))
                exportTestToFolder(tester, entry->name, entry->stem, ExportFormat::csv, "Test Catalogue");
        };
        window("hdf5").onClick = [&tester, &window, view] {
            if (const auto* entry = chosen(tester, window, *view))
                exportTestToFolder(tester, entry->name, entry->stem, ExportFormat::hdf5, "Test Catalogue");
        };
        // Load-Life takes every shown entry and needs no selection, so the filter decides which
        // tests are analysed.
        window("loadlife").onClick = [&tester, view] { showLoadLife(tester, view->shown); };
        window("refresh").onClick = [&tester, &window, view] { rebuild(tester, window, *view); };
        // Closing unloads the form, so the next showCatalogue builds a new window with a new view.
        window("close").onClick = [&tester] { tester.windows.unload(windowName); };
        rebuild(tester, window, *view);
    } else {
        // Open already: made afresh from the files, as at Refresh.
        (*form)("refresh").onClick();
    }
    form->visible = true;
}

void refreshOpenCatalogue(Tester& tester) {
    // Nothing happens when the window is not loaded.
    if (Form* form = tester.windows.find(windowName)) (*form)("refresh").onClick();
}

}  // namespace gt
