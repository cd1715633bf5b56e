/*
 * Drives the live chart of a running test through the main window and reads back what it drew. The
 * LivePlot fixture loads the window, keeps every message box, and starts a test with startTest,
 * which sizes the plot and zeroes the record count so the next plot call lays the chart out
 * afresh. Each plot call writes one reading into the window's labels and hands it to plotReading.
 * The helpers read the picture's drawing operations back as traces (polylines), tick rows
 * (vertical lines picked by height) and the six scale labels. Parameter tables cover the scales
 * per units and options and the tick rows per record interval.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "graphs/live_plot.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"
#include "ui/main_window.h"

namespace gt {
namespace {

// The main window alone, with a test just started: the plot's width set and nothing plotted.
struct LivePlot : testing::TesterFixture {
    Form* main = nullptr;
    std::shared_ptr<const std::vector<testing::ShownMessage>> messages;

    LivePlot() {
        // Every message box is answered and kept in this shared list, so a test can require it to
        // be empty or read the one warning shown.
        messages = testing::answerEveryMessage(tester);
        main = &tester.windows.load(buildMainWindow(tester));
        // With this limit the standard wear scale tops out at 0.060 (1.52 metric), as the scale
        // cases expect.
        tester.state.defaults.wearFailureLimit = 0.040;
        startTest(10, 5);
    }

    void startTest(double hours, double recordMinutes) {
        auto& plotState = tester.state.plots.plotState;
        tester.state.defaults.recordIntervalMinutes = recordMinutes;
        // The chart spans 5% more than the test, counted in records and rounded to nearest: 10 h
        // at 5 min gives floor(0.5 + 1.05 × 600 / 5) = 126, the scaleRight the tests check, and
        // 1000 h at 1 min gives 63000.
        plotState[Plots::plotWidth] = std::floor(0.5 + 1.05 * hours * 60 / recordMinutes);
        // A zero count makes the next record the first, which lays out the scales and tick rows
        // again; later tests call startTest a second time for this.
        plotState[Plots::recordsPlotted] = 0;
    }

    // A record as the reading cycle shows it: wear, efficiency, temperature, 2nd temperature.
    void plot(const std::string& wear, const std::string& efficiency, const std::string& temperature,
              const std::string& secondTemperature = "") {
        (*main)("lr", 2).caption = wear;
        (*main)("lr", 3).caption = efficiency;
        (*main)("lr", 4).caption = temperature;
        (*main)("lr", 7).caption = secondTemperature;
        // The captions must be set first, because plotReading takes the record from these labels,
        // not from arguments.
        plotReading(tester);
    }

    const Picture& picture() { return (*main)("pic2").picture; }

    std::vector<std::string> scaleLabels() {
        std::vector<std::string> labels;
        // The first three labels are the tops of the wear, second and temperature scales, and the
        // last three are their bottoms, as the scale cases list them.
        for (int i = 0; i < 6; ++i) labels.push_back((*main)("lbl_wt", i).caption);
        return labels;
    }

    // The traces as drawn: each polyline's colour and corners.
    struct Trace {
        Color color;
        std::vector<PicturePoint> corners;
        // Defaulted equality compares the colour and every corner in order, so a whole expected
        // chart is checked in one comparison.
        bool operator==(const Trace&) const = default;
    };
    std::vector<Trace> traces() {
        std::vector<Trace> found;
        for (const DrawOp& op : picture().ops)
            if (op.kind == DrawOp::Kind::Polyline) found.push_back({op.color, op.points});
        return found;
    }

    // The x of every tick of the row of that height, in drawing order.
    std::vector<double> ticks(double height) {
        std::vector<double> found;
        for (const DrawOp& op : picture().ops) {
            // A tick is told apart by its height alone; the horizontal wear-limit dashes end at
            // another height and are passed over.
            if (op.kind != DrawOp::Kind::Line || op.y2 != height) continue;
            // These checks run on every call, so each tick found must also be vertical, rise from
            // 0 and be black.
            EXPECT_EQ(op.x1, op.x2);
            EXPECT_EQ(op.y1, 0);
            EXPECT_EQ(op.color, colors::black);
            found.push_back(op.x1);
        }
        return found;
    }

    void settle() {
        // A condition that never holds keeps the host running for its whole bound of 1, so queued
        // work such as a deferred warning gets its turn before messages are counted.
        host.runUntil([] { return false; }, 1);
    }
};

std::vector<PicturePoint> corners(const std::vector<double>& heights) {
    // The first corner sits at x = 0 at the first height, so the first segment is flat: {500,
    // 1000, 1500} gives (0,500), (1,500), (2,1000), (3,1500).
    std::vector<PicturePoint> points{{0, heights.front()}};
    for (std::size_t i = 0; i < heights.size(); ++i) points.push_back({double(i + 1), heights[i]});
    return points;
}

struct ScaleCase {
    const char* name;
    bool metric, efficiency, client2, secondThermocouple;
    std::vector<std::string> labels;
    // The record plotted: wear, efficiency, temperature, 2nd temperature in the window's units.
    std::vector<std::string> mid, top, farOff;
    // Three colours mean a blue second trace is drawn between wear and temperature; two mean it is
    // left out.
    std::vector<Color> colors;
};

// Three records per case: each trace at mid-scale, then at its top, then off its scale (above
// for wear and the second trace, below for temperature) where it stays unclamped.
const ScaleCase scaleCases[] = {
    {"EnglishWithEfficiency",
     false,
     true,
     false,
     false,
     {"0.060", "150", "150", "0", "50", "50"},
     {"0.030", "100", "100", "200"},
     {"0.060", "150", "150", "50"},
     {"0.090", "160", "0", "50"},
     {colors::red, colors::blue, colors::magenta}},
    {"MetricWithEfficiency",
     true,
     true,
     true,
     true,
     {"1.52", "150", "65.6", "0.00", "50", "10.0"},
     {"0.76", "100", "37.8", "10"},
     {"1.52", "150", "65.6", "10"},
     {"2.28", "160", "-17.8", "10"},
     {colors::red, colors::blue, colors::magenta}},
    {"MetricWithSecondTemperature",
     true,
     false,
     true,
     true,
     {"1.52", "65.6", "65.6", "0.00", "10.0", "10.0"},
     {"0.76", "0", "37.8", "37.8"},
     {"1.52", "0", "65.6", "65.6"},
     {"2.28", "0", "-17.8", "71.16"},
     {colors::red, colors::blue, colors::magenta}},
    {"EnglishWithSecondTemperature",
     false,
     false,
     true,
     true,
     {"0.060", "150", "150", "0", "50", "50"},
     {"0.030", "0", "100", "100"},
     {"0.060", "0", "150", "150"},
     {"0.090", "0", "0", "160"},
     {colors::red, colors::blue, colors::magenta}},
    {"WithoutSecondTrace",
     false,
     false,
     false,
     true,
     {"0.060", "150", "150", "0", "50", "50"},
     {"0.030", "100", "100", "100"},
     {"0.060", "150", "150", "150"},
     {"0.090", "160", "0", "160"},
     {colors::red, colors::magenta}},
};

class LivePlotScales : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(LivePlotScales, FirstRecordLaysOutTheChartAndEachRecordAddsACornerPerTrace) {
    const ScaleCase& c = GetParam();
    LivePlot fx;
    auto& state = fx.tester.state;
    state.defaults.metricUnits = c.metric;
    state.installation.efficiencyEnabled = c.efficiency;
    state.installation.client2Option = c.client2;
    state.defaults.secondThermocouple = c.secondThermocouple;
    // Each record goes through the same window labels and plotReading as a reading of a running
    // test.
    for (const auto* record : {&c.mid, &c.top, &c.farOff})
        fx.plot((*record)[0], (*record)[1], (*record)[2], (*record)[3]);

    EXPECT_EQ(fx.scaleLabels(), c.labels);
    EXPECT_EQ(std::vector<std::string>(state.plots.plotScaleLabel.begin(), state.plots.plotScaleLabel.end()), c.labels);
    const Picture& picture = fx.picture();
    EXPECT_EQ(picture.scaleLeft, 0);
    EXPECT_EQ(picture.scaleTop, 1000);
    EXPECT_EQ(picture.scaleRight, 126);
    // Every trace is mapped onto the same 0 to 1000 height, while x counts records up to the plot
    // width of 126.
    EXPECT_EQ(picture.scaleBottom, 0);

    // Mid-scale gives 500 and the top gives 1000. Off the scale, wear 0.090 on 0 to 0.060 gives
    // 1500, efficiency 160 on 50 to 150 gives 1100 (as does 71.16 on 10.0 to 65.6), and
    // temperature 0 on 50 to 150 gives -500.
    const std::vector<double> wear{500, 1000, 1500};
    const std::vector<double> second{500, 1000, 1100};
    const std::vector<double> temperature{500, 1000, -500};
    std::vector<LivePlot::Trace> expected{{colors::red, corners(wear)}};
    if (c.colors.size() == 3) expected.push_back({colors::blue, corners(second)});
    expected.push_back({colors::magenta, corners(temperature)});
    EXPECT_EQ(fx.traces(), expected) << "the first segment flat from x = 0, then one corner per record";
    EXPECT_EQ(state.plots.plotState[Plots::recordsPlotted], 3);
    EXPECT_EQ(state.plots.plotState[Plots::previousHeight], 1500);
    // The temperature keeps slot previousHeight + 2 even in the case without a second trace.
    EXPECT_EQ(state.plots.plotState[Plots::previousHeight + 2], -500);
    EXPECT_TRUE(fx.messages->empty());
}

// The name generator makes each case's name the suffix of its test's name.
INSTANTIATE_TEST_SUITE_P(UnitsAndOptions, LivePlotScales, ::testing::ValuesIn(scaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LivePlot, ALongTestStaysThreeItemsAndTheTickRowsAreLaidOnce) {
    LivePlot fx;
    fx.tester.state.installation.efficiencyEnabled = true;
    fx.startTest(1000, 1);
    // 63000 one-minute records fill the whole 1050-hour width set by startTest(1000, 1).
    const std::size_t records = 63000;
    for (std::size_t i = 0; i < records; ++i) fx.plot(i % 2 ? "0.010" : "0.020", "90", "120");
    const auto traces = fx.traces();
    ASSERT_EQ(traces.size(), 3u);
    // Each trace stays one polyline that grows by one corner per record, plus the flat start at x
    // = 0.
    for (const auto& trace : traces) EXPECT_EQ(trace.corners.size(), records + 1);
    EXPECT_TRUE(fx.ticks(10).empty()) << "1050 hour ticks would merge into a bar";
    // Six-hour ticks: 1050 / 6 = 175; day ticks: 1050 / 24 = 43.75, so 43.
    EXPECT_EQ(fx.ticks(25).size(), 175u);
    EXPECT_EQ(fx.ticks(50).size(), 43u);
    // The count leaves room for no other operation: only the two tick rows and the three traces.
    EXPECT_EQ(fx.picture().ops.size(), 175u + 43u + 3u);
}

struct TickCase {
    const char* name;
    double hours, recordMinutes;
    std::vector<double> hourTicks, sixHourTicks, dayTicks;
};

// Counting starts from one step, not zero: multiples(12, 3) gives 12, 24, 36.
std::vector<double> multiples(double step, int count) {
    std::vector<double> values;
    for (int i = 1; i <= count; ++i) values.push_back(i * step);
    return values;
}

// The widths follow from startTest. Ten hours at 5 min is 126 records, so hour ticks fall every 12
// records up to 120 and one six-hour tick at 72. Fifty minutes at 1 min is 53 records, short of an
// hour. At two days a record, 30 days is 16 records, with six-hour ticks every 0.125 (128 of them)
// and day ticks every 0.5 (32).
const TickCase tickCases[] = {
    {"TenHoursEveryFiveMinutes", 10, 5, multiples(12, 10), {72}, {}},
    {"FiftyMinutes", 50.0 / 60, 1, {}, {}, {}},
    // Hours fall between records: the ticks stay on the hours instead of every 56 minutes.
    {"SevenMinuteRecords", 10, 7, multiples(60.0 / 7, 10), {360.0 / 7}, {}},
    // Records further apart than an hour: the tick step is below one record, not zero.
    {"RecordsEveryNinetyMinutes", 10, 90, multiples(60.0 / 90, 10), {4}, {}},
    {"RecordsEveryTwoDays", 30 * 24, 2880, {}, multiples(360.0 / 2880, 128), multiples(0.5, 32)},
};

class LivePlotTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(LivePlotTicks, RowsStandAtWholePeriodsOfTestTime) {
    const TickCase& c = GetParam();
    LivePlot fx;
    fx.startTest(c.hours, c.recordMinutes);
    // One record is enough to lay out the tick rows for the whole width.
    fx.plot("0", "100", "100");
    // Tick positions such as 60/7 are fractions, so they are compared within 1e-9 instead of
    // exactly.
    auto near = [](const std::vector<double>& actual, const std::vector<double>& expected) {
        if (actual.size() != expected.size()) return false;
        for (std::size_t i = 0; i < actual.size(); ++i)
            if (std::fabs(actual[i] - expected[i]) > 1e-9) return false;
        return true;
    };
    EXPECT_TRUE(near(fx.ticks(10), c.hourTicks)) << ::testing::PrintToString(fx.ticks(10));
    EXPECT_TRUE(near(fx.ticks(25), c.sixHourTicks)) << ::testing::PrintToString(fx.ticks(25));
    EXPECT_TRUE(near(fx.ticks(50), c.dayTicks)) << ::testing::PrintToString(fx.ticks(50));
}

INSTANTIATE_TEST_SUITE_P(RecordIntervals, LivePlotTicks, ::testing::ValuesIn(tickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LivePlot, ScaleFileGivesTheScalesWithItsFirstValueAsTheWearLimitMultiple) {
    LivePlot fx;
    fx.tester.state.installation.efficiencyEnabled = true;
    // The six values, in order, are wear as a multiple of the limit, the second trace's top and
    // the temperature top, then the wear, second-trace and temperature bottoms; 2 × 0.040 gives
    // the label 0.080.
    fx.installDir.write("wt.inp", "2,120,200\r\n0,60,40\r\n");
    fx.plot("0.040", "90", "120");
    EXPECT_EQ(fx.scaleLabels(), (std::vector<std::string>{"0.080", "120", "200", "0", "60", "40"}));

    fx.tester.state.defaults.metricUnits = true;
    // Restarting lays the chart out again with metric labels: 0.080 × 25.4 gives 2.03, (200 − 32)
    // × 5 / 9 gives 93.3 and (40 − 32) × 5 / 9 gives 4.4, while the efficiency scale of 120 to 60
    // stays as it is.
    fx.startTest(10, 5);
    fx.plot("1.016", "90", "48.9");
    EXPECT_EQ(fx.scaleLabels(), (std::vector<std::string>{"2.03", "120", "93.3", "0.00", "60", "4.4"}));
    EXPECT_TRUE(fx.messages->empty());
}

// A scale file that is short or holds nonsense is refused whole, naming the value.
TEST(LivePlot, ScalesWithoutSpanOrFromANonsenseFileGiveWayToTheStandardOnesWithOneWarning) {
    struct Case {
        const char* file;  // nullptr: no wt.inp
        double wearLimit;
        std::vector<std::string> labels;
        std::vector<std::string> warned;
    };
    const std::vector<std::string> standard{"0.060", "150", "150", "0", "50", "50"};
    const std::string refused = "The plot scale file wt.inp is not used: ";
    // In the first case the temperature top and bottom are both 100, a scale without span, so only
    // that scale falls back to 150 to 50, and the file's wear multiple of 1 still gives 0.040. In
    // the second case the standard wear top for a 0.0002 limit would read 0.000 at three decimals,
    // so 0.001 stands instead.
    const Case cases[] = {
        {"1,150,100,0,50,100", 0.040, {"0.040", "150", "150", "0", "50", "50"}, {"The temperature scale"}},
        // A limit too small for the wear scale's three decimals: the smallest scale it shows.
        {nullptr, 0.0002, {"0.001", "150", "150", "0", "50", "50"}, {"The wear scale"}},
        {"", 0.040, standard, {refused + "it holds only 0 of its 6 values."}},
        {"2,120,200\r\n0,60", 0.040, standard, {refused + "it holds only 5 of its 6 values."}},
        {"2,120,200\r\n0,60,\r\n", 0.040, standard, {refused + "it holds only 5 of its 6 values."}},
        {"1e308,120,200,0,60,40",
         0.040,
         standard,
         {refused + "value 1, \"1e308\", is no scale: it must be a number above 0 up to 1000."}},
        {"2,120,nan,0,60,40",
         0.040,
         standard,
         {refused + "value 3, \"nan\", is no scale: it must be a number from -100000 to 100000."}},
        {"2,120,200,0,-1e308,40", 0.040, standard, {refused + "value 5, \"-1e308\""}},
        {"0,120,200,0,60,40", 0.040, standard, {refused + "value 1, \"0\""}},
    };
    for (const Case& c : cases) {
        LivePlot fx;
        SCOPED_TRACE(c.file ? c.file : "no wt.inp");
        fx.tester.state.installation.efficiencyEnabled = true;
        fx.tester.state.defaults.wearFailureLimit = c.wearLimit;
        if (c.file) fx.installDir.write("wt.inp", c.file);
        // Two records are plotted so that a warning repeated per record would show up as a second
        // message.
        fx.plot("0", "100", "100");
        fx.plot("0", "100", "100");
        fx.settle();
        EXPECT_EQ(fx.scaleLabels(), c.labels);
        // Whatever the file held, no corner height may be infinite or NaN.
        for (const auto& trace : fx.traces())
            for (const auto& corner : trace.corners) EXPECT_TRUE(std::isfinite(corner.y));
        ASSERT_EQ(fx.messages->size(), 1u) << "warned once, not per record";
        const auto& warning = fx.messages->front();
        EXPECT_EQ(warning.title, "WARNING!");
        for (const auto& words : c.warned) EXPECT_NE(warning.text.find(words), std::string::npos) << warning.text;
    }
}

// The chart reads without a legend of its own: the test time under the ticks of the row with a
// handful of them, the wear limit as a dashed line at its height on the wear scale, traces two
// pixels wide; and no scale stands before the first record or after the test.
TEST(LivePlot, TellsItsTimeAndWearLimitAndShowsNoScaleWithoutARecord) {
    LivePlot fx;
    // The labels stay empty until the first record lays out the scales.
    EXPECT_EQ(fx.scaleLabels(), std::vector<std::string>(6, "")) << "before the first record";
    fx.tester.state.test.wearLimit = 0.040;
    fx.plot("0.030", "100", "100");

    std::vector<std::pair<double, std::string>> times;
    std::vector<const DrawOp*> dashes;
    for (const DrawOp& op : fx.picture().ops) {
        if (op.kind == DrawOp::Kind::Text) {
            // Every time label stands at height 120 on the 0 to 1000 scale.
            EXPECT_EQ(op.y1, 120) << op.text;
            times.emplace_back(op.x1, op.text);
        }
        if (op.kind == DrawOp::Kind::Line && op.y1 == op.y2) dashes.push_back(&op);
        if (op.kind == DrawOp::Kind::Polyline) EXPECT_EQ(op.width, 2);
    }
    std::vector<std::pair<double, std::string>> hours;
    // Hour ticks are 12 records apart at 5 minutes a record, so hour h is labelled at x = 12h; the
    // tenth, at 120, is left out.
    for (int hour = 1; hour <= 9; ++hour) hours.emplace_back(12.0 * hour, std::to_string(hour) + " h");
    EXPECT_EQ(times, hours) << "under the hour ticks; the tenth would run past the edge";
    // The 60 dashes are each width / 120 = 1.05 long and each is followed by an equal gap, so
    // together they cover the 126-record width.
    ASSERT_EQ(dashes.size(), 60u);
    const double width = fx.tester.state.plots.plotState[Plots::plotWidth];
    for (const DrawOp* dash : dashes) {
        // The limit of 0.040 on the 0.060 wear scale sits at 1000 × 0.040 / 0.060 ≈ 666.7.
        EXPECT_NEAR(dash->y1, 1000 * 0.040 / 0.060, 1e-9);
        EXPECT_EQ(dash->color, colors::red);
        EXPECT_NEAR(dash->x2 - dash->x1, width / 120, 1e-9) << "as long as the gap after it";
    }

    clearPlot(fx.tester);
    EXPECT_EQ(fx.scaleLabels(), std::vector<std::string>(6, "")) << "after the test";
}

// Days are told as days once the chart's row of ticks is the days'.
TEST(LivePlot, ALongTestTellsItsTimeInDays) {
    LivePlot fx;
    // Ten days at hourly records give a width of 252, with day ticks every 24 records, labelled 1
    // d to 9 d.
    fx.startTest(10 * 24, 60);
    fx.plot("0.030", "100", "100");
    std::vector<std::string> texts;
    for (const DrawOp& op : fx.picture().ops)
        if (op.kind == DrawOp::Kind::Text) texts.push_back(op.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"1 d", "2 d", "3 d", "4 d", "5 d", "6 d", "7 d", "8 d", "9 d"}));
}

TEST(LivePlot, WildReadingsStayFarOffTheChartInsteadOfOverflowing) {
    LivePlot fx;
    fx.plot("0.030", "100", "100");
    // Wear 1E+30 and temperature -1E+30 end at heights 100000 and -100000, and the text "no
    // reading" plots wear at height 0.
    fx.plot("1E+30", "100", "-1E+30");
    fx.plot("no reading", "100", "100");
    EXPECT_EQ(fx.traces(), (std::vector<LivePlot::Trace>{{colors::red, corners({500, 100000, 0})},
                                                         {colors::magenta, corners({500, -100000, 500})}}));
}

TEST(LivePlot, ClearPlotErasesTheChartAndTheNextTestStartsItAfresh) {
    LivePlot fx;
    fx.plot("0.030", "100", "100");
    fx.plot("0.030", "100", "100");
    // clearPlot removes every drawing operation but leaves the picture's scale from the last
    // layout.
    clearPlot(fx.tester);
    EXPECT_TRUE(fx.picture().ops.empty());
    EXPECT_EQ(fx.picture().scaleRight, 126);
    EXPECT_EQ(fx.picture().scaleTop, 1000);

    // One hour at 1 min gives a width of 63 with a single hour tick at 60; wear 0.060 and
    // temperature 150 reach 1000, while wear 0 and temperature 50 give 0.
    fx.startTest(1, 1);
    fx.plot("0.060", "100", "150");
    fx.plot("0", "100", "50");
    EXPECT_EQ(fx.traces(),
              (std::vector<LivePlot::Trace>{{colors::red, corners({1000, 0})}, {colors::magenta, corners({1000, 0})}}));
    EXPECT_EQ(fx.ticks(10), (std::vector<double>{60}));
}

}  // namespace
}  // namespace gt
