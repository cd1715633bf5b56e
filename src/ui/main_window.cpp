/*
 * Lays out the main window in code: header labels, reading and setpoint rows, the status panel
 * with Abort, the live plot with its scales and legends, hidden sound-analyzer labels, the banner
 * and the menu bar. Controls are added to the Form by name, some also with an index, and other
 * code finds them again as form(name) or form(name, index). buildMainWindow runs the builders in a
 * fixed order. Everything added before the banner is moved down by bannerRoom, and the banner and
 * menus are added after that shift.
 */
#include "ui/main_window.h"

#include <string>
#include <utility>

namespace gt {

namespace {

// Height of a one-line label. It is also the vertical step between stacked scale labels on the
// plot.
constexpr int rowHeight = 255;

// Where the reading rows stand: caption, value and, for some, the setpoint.
struct ReadingRow {
    // Index of this row's caption in the "lrl" label array.
    int captionIndex;
    const char* caption;
    // Index of this row's value in the "lr" label array; it does not always equal the caption
    // index.
    int valueIndex;
    // Left edge of the value label; the Efficiency and Sound rows start at 1440 instead of 1560.
    int valueLeft;
    int top;
};

// Caption and value indices differ on some rows: Efficiency is lrl 4 with lr 3, and 2nd Temp is
// lrl 3 with lr 7. main_window_state addresses rows by these pairs (lrl 3 and lr 7 for the second
// thermocouple, lrl 5 for Temp), so renumbering a row breaks those lookups.
constexpr ReadingRow readingRows[] = {
    {0, "Speed (RPM):", 0, 1560, 840},     {1, "Torque (in-lb):", 1, 1560, 1200}, {2, "Wear (in.):", 2, 1560, 1560},
    {4, "Efficiency (%):", 3, 1440, 1920}, {5, "Temp (°F):", 4, 1560, 2280},      {6, "Sound (dB):", 5, 1440, 2640},
    {3, "2nd Temp (°F):", 7, 1560, 3360},
};

// Returns the label so the caller can set more properties in the same expression, as the two
// underlined headings do.
Control& boldLabel(Form& form, const std::string& name, const std::string& caption, Rect rect) {
    auto& label = form.add(ControlKind::Label, name, caption, rect);
    label.font.bold = true;
    return label;
}

void addHeader(Form& form) {
    boldLabel(form, "Label1", "Test will end at:", {120, 60, 1455, rowHeight});
    // Wide enough for a stop's reason over two lines, above the row of the headings.
    form.add(ControlKind::Label, "tei", "", {1680, 60, 5520, 420});
    boldLabel(form, "Label5", "Test started at:", {7320, 60, 1335, rowHeight});
    form.add(ControlKind::Label, "tsa", "", {8760, 60, 2500, rowHeight});
    boldLabel(form, "Label2", "Latest Reading", {120, 480, 1695, rowHeight}).font.underline = true;
    boldLabel(form, "Label8", "Setpoints", {3120, 480, 1215, rowHeight}).font.underline = true;
}

void addReadings(Form& form) {
    for (const auto& row : readingRows) {
        // Each row adds its caption and value labels at its own indices, so the arrays are filled
        // out of order.
        form.add(ControlKind::Label, "lrl", row.captionIndex, row.caption, {360, row.top, 1080, rowHeight});
        form.add(ControlKind::Label, "lr", row.valueIndex, "", {row.valueLeft, row.top, 1215, rowHeight});
    }
    // The setpoint values spd 0 to 2 share their tops with the speed, torque and wear rows. Only
    // the wear setpoint gets a caption (spdl 2).
    form.add(ControlKind::Label, "spd", 0, "", {3120, 840, 1215, rowHeight});
    form.add(ControlKind::Label, "spd", 1, "", {3120, 1200, 1215, rowHeight});
    form.add(ControlKind::Label, "spdl", 2, "Limit (in.): ", {3000, 1560, 960, rowHeight});
    form.add(ControlKind::Label, "spd", 2, "", {3960, 1560, 975, rowHeight});

    // Cycles (lr 6) starts hidden.
    form.add(ControlKind::Label, "Label4", "Cycles:", {360, 3000, 1080, rowHeight}).visible = false;
    form.add(ControlKind::Label, "lr", 6, "", {1440, 3000, 1815, rowHeight}).visible = false;
    // lrl 3 and lr 7 can be looked up here only because the loop above has already added them. The
    // second-temperature row starts hidden until applySecondThermocoupleLabels decides.
    form("lrl", 3).visible = false;
    form("lr", 7).visible = false;
    // The alarm thermocouple, which trips the stop for a spindle too hot, beside its limit;
    // shown on an installation with the alarm option.
    constexpr int alarmTop = 3630;
    form.add(ControlKind::Label, "lrl", 8, "Spindle Temp (°F):", {120, alarmTop, 1440, rowHeight}).visible = false;
    form.add(ControlKind::Label, "lr", 8, "", {1560, alarmTop, 1215, rowHeight}).visible = false;
    form.add(ControlKind::Label, "spdl", 3, "Limit (°F):", {3000, alarmTop, 960, rowHeight}).visible = false;
    form.add(ControlKind::Label, "spd", 3, "", {3960, alarmTop, 975, rowHeight}).visible = false;
    // When the readings shown were taken, and whether they are still live.
    boldLabel(form, "reading_time", "", {5040, 480, 4560, rowHeight});
}

void addStatusPanel(Form& form) {
    // The status heading, the panel and Abort all start hidden. Abort is also disabled until
    // offerAbort shows and enables it.
    boldLabel(form, "action_stat_label", "Action Status", {5040, 840, 1695, rowHeight}).visible = false;
    auto& status = form.add(ControlKind::Label, "action_stat", "", {5040, 1200, 3495, 1095});
    status.backColor = colors::buttonFace;
    status.visible = false;
    auto& abort = form.add(ControlKind::Button, "Abort", "Abort", {5040, 2640, 975, 495});
    abort.font.bold = true;
    abort.visible = false;
    abort.enabled = false;
}

// Shared by the picture box and the scale labels, whose positions are derived from its top and
// height.
constexpr Rect plotArea{1320, 3960, 10455, 3495};

void addLivePlot(Form& form) {
    auto& plot = form.add(ControlKind::PictureBox, "pic2", "", plotArea);
    plot.picture.backColor = colors::white;
    auto& title = form.add(ControlKind::Label, "Label15", "Entire Test", {4080, 7560, 4935, rowHeight});
    title.alignment = Alignment::Center;

    // The scale labels of the three curves on the plot's left, stacked at its top and bottom
    // edges so that none hides another, with each curve's legend in its colour between them.
    struct Scale {
        int topIndex;
        const char* topText;
        int bottomIndex;
        const char* bottomText;
        Color color;
        const char* legendName;
        const char* legend;
    };
    // The scales' numbers come with the first record of a test: before it there is nothing to
    // read on them.
    constexpr Scale scales[] = {{0, "", 3, "", colors::red, "Label10", "Wear (in.)"},
                                {1, "", 4, "", colors::blue, "Label11", "Efficiency (%)"},
                                {2, "", 5, "", colors::magenta, "Label3", "Temperature (°F)"}};
    // Top of the lowest scale label: 3960 + 3495 - 255 = 7200, so a bottom label ends on the
    // plot's bottom edge.
    const int bottomTop = plotArea.top + plotArea.height - rowHeight;
    int column = 0;
    for (const auto& scale : scales) {
        // Room for two lines: a legend names its unit.
        const int legendTop = 5100 + 540 * column;
        // Curve n's top label moves down n rows and its bottom label up n rows. Before the banner
        // shift, the tops are 3960, 4215 and 4470 and the bottoms 7200, 6945 and 6690. The legends
        // stand at 5100, 5640 and 6180.
        const int stacked = rowHeight * column;
        ++column;
        // Top labels take lbl_wt indices 0 to 2 and bottom labels 3 to 5. The second curve's pair
        // is therefore lbl_wt 1 and 4, which applySecondThermocoupleLabels toggles.
        auto& top = form.add(ControlKind::Label, "lbl_wt", scale.topIndex, scale.topText,
                             {60, plotArea.top + stacked, 1200, rowHeight});
        auto& bottom = form.add(ControlKind::Label, "lbl_wt", scale.bottomIndex, scale.bottomText,
                                {60, bottomTop - stacked, 1200, rowHeight});
        auto& legend = form.add(ControlKind::Label, scale.legendName, scale.legend, {120, legendTop, 1095, 480});
        // Both scale labels and the legend take the curve's colour, so the operator can match them
        // to the plotted line.
        for (Control* label : {&top, &bottom, &legend}) label->foreColor = scale.color;
        top.alignment = Alignment::Right;
        bottom.alignment = Alignment::Right;
    }
}

// The phase in large type on its colour, and what the operator needs to know of it.
void addBanner(Form& form) {
    // Both banner labels are bannerRoom - 120 = 1020 high, starting 60 down. They end at 1080,
    // leaving 60 above the shifted design at 1140. The detail label starts where the phase label
    // ends, at 120 + 3000 = 3120.
    constexpr Rect phasePlace{120, 60, 3000, bannerRoom - 120};
    constexpr Rect detailPlace{phasePlace.left + phasePlace.width, 60, 8130, bannerRoom - 120};
    // The phase and its detail get the same large bold font; only the phase is then centred.
    for (auto [name, place] : {std::pair{"phase", phasePlace}, std::pair{"phase_detail", detailPlace}}) {
        auto& label = form.add(ControlKind::Label, name, "", place);
        label.font.name = "Arial";
        label.font.size = 14;
        label.font.bold = true;
    }
    form("phase").alignment = Alignment::Center;
}

void addSoundAnalyzerLinks(Form& form) {
    // Sound-analyzer labels, hidden and empty; they are placed at the right of the header rows.
    form.add(ControlKind::Label, "rta1", "", {9600, 480, 1215, rowHeight}).visible = false;
    form.add(ControlKind::Label, "rta4", "", {9600, 840, 1215, rowHeight}).visible = false;
}

void addMenus(Form& form) {
    // Menus are added by name, with the parent's name as an optional third argument. Captions keep
    // their & access-key markers. Stop starts disabled, and setMenusEnabled turns it on for a
    // running test.
    form.addMenu("mnusetup", "Gears Set&up");
    form.addMenu("mnusb", "&Basklash", "mnusetup");
    form.addMenu("mnus", "Sta&rt");
    form.addMenu("mnustp", "Sto&p").enabled = false;
    form.addMenu("mnuscd", "S&how Center Distance");

    form.addMenu("mnug", "Saved &Graphs");
    struct Entry {
        const char* name;
        const char* caption;
    };
    // The single and combined parameter entries of Saved Graphs, added in this order under "mnug".
    constexpr Entry graphs[] = {{"mnusgw", "&Wear"},
                                {"mnusge", "&Efficiency"},
                                {"mnusgi", "&IRTemperature"},
                                {"mnusgs", "&Sound"},
                                {"mnusgwe", "We&ar/Efficiency"},
                                {"mnusgwi", "Wea&r/IRTemperature"},
                                {"mnusgws", "Wear/S&ound"},
                                {"mnusgei", "E&fficiency/IRTemperature"},
                                {"mnusges", "Eff&iciency/Sound"},
                                {"mnusgis", "IRTe&mperature/Sound"},
                                {"mnusgwei", "Wear/Efficie&ncy/IRTemperature"},
                                {"mnusgwis", "Wear/IRTem&perature/Sound"}};
    for (const auto& entry : graphs) form.addMenu(entry.name, entry.caption, "mnug");
    // This entry is itself the parent of the four entries below it, as Export is of its two.
    form.addMenu("mnusgom", "&One parameter/Multiple Tests", "mnug");
    constexpr Entry multipleTests[] = {
        {"mnusgomw", "&Wear"}, {"mnusgome", "&Efficiency"}, {"mnusgomi", "&IRTemperature"}, {"mnusgoms", "&Sound"}};
    for (const auto& entry : multipleTests) form.addMenu(entry.name, entry.caption, "mnusgom");
    form.addMenu("mnugx", "E&xport", "mnug");
    form.addMenu("mnugxc", "To &CSV...", "mnugx");
    form.addMenu("mnugxh", "To &HDF5...", "mnugx");

    form.addMenu("mnuc", "&Calibrate");
    constexpr Entry calibrate[] = {{"mnuclmt", "&Left Motor Torque"},
                                   {"mnucrmt", "&Right Motor Torque"},
                                   {"mnucseal", "Se&al Torque"},
                                   {"mnurzd", "Reset &Zero Center Distance"},
                                   {"mnust", "&Show Temperature"}};
    for (const auto& entry : calibrate) form.addMenu(entry.name, entry.caption, "mnuc");

    form.addMenu("mnulab", "&Lab");
    form.addMenu("mnuevl", "Event &Log", "mnulab");
    form.addMenu("mnucat", "Test &Catalogue", "mnulab");
    form.addMenu("mnurep", "Test &Report", "mnulab");
    form.addMenu("mnuview", "&View");
    // Zoom In carries two shortcuts in one text, separated by "; ".
    form.addMenu("mnuzin", "Zoom &In", "mnuview").shortcut = "Ctrl+=; Ctrl++";
    form.addMenu("mnuzout", "Zoom &Out", "mnuview").shortcut = "Ctrl+-";
    form.addMenu("mnuzact", "&Actual Size (100 %)", "mnuview").shortcut = "Ctrl+0";
    form.addMenu("mnud", "&Defaults");
    // Both seal entries are added; showSealsMenu then shows one and hides and disables the other.
    form.addMenu("mnuson", "No S&eals");
    form.addMenu("mnusoff", "S&eals On");
    form.addMenu("mnue", "E&xit");
}

}  // namespace

std::unique_ptr<Form> buildMainWindow(Tester& tester) {
    // The width is 11370 and the height is 8190 plus bannerRoom, so the whole design still fits
    // below the banner.
    auto form =
        std::make_unique<Form>("mainmnu", tester.state.installation.programTitle, Rect{0, 0, 11370, 8190 + bannerRoom});
    // Opened maximised and without a control box.
    form->maximized = true;
    form->controlBox = false;
    addHeader(*form);
    addReadings(*form);
    addStatusPanel(*form);
    addLivePlot(*form);
    addSoundAnalyzerLinks(*form);
    // The design's fields stand below the banner.
    for (const auto& control : form->controls()) control->rect.top += bannerRoom;
    addBanner(*form);
    addMenus(*form);
    return form;
}

// Looks the window up by the name "mainmnu", the same name buildMainWindow gives the form.
Form& mainWindow(Tester& tester) { return tester.windows["mainmnu"]; }

}  // namespace gt
