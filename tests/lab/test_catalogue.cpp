/*
 * Tests the catalogue of archived tests. The first stop in an event log decides how a test ended.
 * buildCatalogue finds tests through the location list and the network store, and each entry is
 * read from the test's files. The entries can then be filtered and sorted, and grouped by torque
 * into load-life levels with Weibull fits, a summary, a CSV and a chart. The fixtures come from
 * lab_fixture, so the records are written by the program's own writers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/serial_date.h"
#include "lab/catalogue_window.h"
#include "lab/lab_fixture.h"
#include "lab/load_life.h"
#include "lab/load_life_window.h"
#include "lab/test_catalogue.h"

namespace gt {
namespace {

namespace fs = std::filesystem;

TEST(TestCatalogue, TheEventLogTellsHowATestEnded) {
    struct Case {
        std::vector<std::string> log;
        TestEnding ending;
    };
    // Each log line is a time, a source and a text, separated by tabs.
    const std::string t = "2026-01-05T12:00:00\t";
    // A stop for low speed and a controller safe-stop both count as halted. A Yes answer followed
    // by the operator's Abort counts as aborted. An empty log is unknown.
    for (const auto& c : std::vector<Case>{
             {{t + "stop\tGear wore past limit. Select Stop Test.", t + "operator\tStop"}, TestEnding::wearFailure},
             {{t + "stop\tGear ratcheted. Select Stop Test."}, TestEnding::ratchet},
             {{t + "stop\tTest Complete. Select Stop Test.", t + "operator\tStop"}, TestEnding::completed},
             {{t + "stop\tTest stopped due to low speed. Select Stop Test."}, TestEnding::halted},
             {{t + "safe-stop\tController link: no answer"}, TestEnding::halted},
             {{t + "answer\tYes", t + "operator\tAbort"}, TestEnding::aborted},
             {{t + "operator\tStop"}, TestEnding::stoppedByOperator},
             // The first stop decides: a ratchet after a wear halt is not what ended the test.
             {{t + "stop\tGear wore past limit. Select Stop Test.", t + "stop\tGear ratcheted."},
              TestEnding::wearFailure},
             {{}, TestEnding::unknown},
         })
        EXPECT_EQ(endingFromEventLog(c.log), c.ending) << (c.log.empty() ? "" : c.log.front());
    // Ratchet counts as a failure and aborted as a suspension, but unknown is no suspension.
    EXPECT_TRUE(isFailure(TestEnding::ratchet));
    EXPECT_TRUE(isSuspension(TestEnding::aborted));
    EXPECT_FALSE(isSuspension(TestEnding::unknown));
}

struct CatalogueFolder : testing::ArchivedTestFolder {
    // T18 failed by wear in the archive, T19 is listed without files, T20 is on the network store
    // only; T17 is listed twice (the last record counts).
    CatalogueFolder() {
        // T18 goes in the archive and T20 under "store", the folder that net_store_location.inp
        // names.
        fs::create_directories(installDir / "1-2026/T18");
        fs::create_directories(installDir / "store/T20");
        for (const char* name : {"T18", "T20"}) {
            const std::string folder = name == std::string("T18") ? "1-2026/T18/" : "store/";
            for (const char* extension : {".stp", ".ful", ".run"}) {
                // T17's files are copied, and the set-up's first three bytes, the test name, are
                // replaced so that the copy names itself T18 or T20.
                auto bytes = read(std::string(archive) + "T17" + extension);
                if (extension == std::string(".stp")) bytes.replace(0, 3, name);
                installDir.write(folder + name + extension, bytes);
            }
            // Both copies end with a wear-limit stop, which is read as wearFailure.
            installDir.write(folder + name + ".log",
                             "2026-01-05T12:02:00\tstop\tGear wore past limit. Select Stop Test.\r\n");
        }
        // T17 is listed first under 2-2026, which holds no files, and last under the archive
        // folder where its files are. Only because the last record counts is T17 found. T19 is
        // listed but has no files.
        installDir.write(
            "stp_location.inp",
            "\"T17\", \"C:\\gear_tester\\2-2026\\T17\\\"\r\n\"T18\", \"C:\\gear_tester\\1-2026\\T18\\\"\r\n"
            "\"T19\", \"C:\\gear_tester\\1-2026\\T19\\\"\r\n\"T20\", \"C:\\gear_tester\\1-2026\\T20\\\"\r\n"
            "\"T17\", \"C:\\gear_tester\\1-2026\\T17\\\"\r\n");
        installDir.write("net_store_location.inp", (installDir / "store").string() + "\r\n");
    }
};

TEST(TestCatalogue, ListsEveryTestFoundWithWhatItsFilesTell) {
    CatalogueFolder folder;
    const auto entries = buildCatalogue(folder.installDir.path());
    // There are three entries: T19 is left out for having no files, and T17 appears once despite
    // its two records.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "T17");
    EXPECT_EQ(entries[1].name, "T18");
    EXPECT_EQ(entries[2].name, "T20");
    // T20's stem is in the network store, not under the archive.
    EXPECT_EQ(entries[2].stem, folder.installDir / "store" / "T20");
    const auto& t17 = entries[0];
    EXPECT_EQ(t17.operatorName, "smith");
    EXPECT_EQ(t17.materials, "steel / bronze");
    EXPECT_EQ(t17.geometry, "32/32 teeth, DP 8/8, PA 20/20");
    EXPECT_EQ(t17.torque, 100);
    EXPECT_EQ(t17.speed, 1000);
    EXPECT_DOUBLE_EQ(t17.started, serialFromDateTime({2026, 1, 5, 12, 0, 0}));
    // The hours run are the two minutes from the first reading to the last.
    EXPECT_NEAR(t17.hoursRun, 2.0 / 60, 1e-6);
    EXPECT_EQ(t17.cycles, 2000);  // the full record's count
    EXPECT_EQ(t17.ending, TestEnding::stoppedByOperator);
    EXPECT_EQ(entries[1].ending, TestEnding::wearFailure);
    // The columns have fixed widths, and two minutes rounds to 0.0 h.
    EXPECT_EQ(
        catalogueLine(t17),
        "T17        2026-01-05 12:00 smith      steel / bronze       100 in-lb  1000 RPM     0.0 h       2000 cycles  "
        "stopped by operator");

    // Without the count of cycles, the set speed over the time under torque: 1000 RPM for one minute.
    auto ful = folder.read("1-2026/T18/T18.ful");
    // Without T18's full record there is no cycle count. The time under torque is then the one
    // minute between the run file's two records.
    fs::remove(folder.installDir / "1-2026/T18/T18.ful");
    EXPECT_NEAR(buildCatalogue(folder.installDir.path())[1].cycles, 1000, 1e-3);
}

TEST(TestCatalogue, ReadsTheLastRecordOfALongFileFromItsEnd) {
    testing::TempDir dir;
    // The file holds a header and 60000 run records one minute apart, written as serial days.
    std::string bytes = "Date/Time, Encoder Diff(in.), Blank, IR Temp(deg F), Sound(dB)\r\n";
    for (int i = 0; i < 60000; ++i)
        bytes += " " + std::to_string(46027.5 + i / 1440.0) + " , .0100 , 95 , 212.00 ,0.0\r\n";
    // The blank line at the end must not count as the last record.
    bytes += "\r\n";  // a blank line at the end is no record
    dir.write("T1.run", bytes);
    // describeTest gets only a run file here. Its hours run are the 59999 minutes between the
    // first and last records, and with no log the ending is unknown.
    const auto entry = describeTest("T1", dir / "T1");
    EXPECT_NEAR(entry.hoursRun, 59999 / 60.0, 1e-3);
    EXPECT_EQ(entry.ending, TestEnding::unknown);
}

TEST(TestCatalogue, FiltersAndSorts) {
    std::vector<CatalogueEntry> entries(3);
    entries[0].name = "b7";
    entries[0].operatorName = "Smith";
    entries[0].torque = 200;
    entries[0].ending = TestEnding::ratchet;
    entries[1].name = "A9";
    entries[1].materials = "steel / bronze";
    entries[1].torque = 100;
    entries[2].name = "c1";
    entries[2].torque = 150;
    entries[2].ending = TestEnding::completed;
    // An empty filter keeps every entry. "SMITH" finds "Smith", so matching ignores case. Matching
    // also covers the materials and the ending's text: "complete" finds the completed test.
    EXPECT_EQ(filterCatalogue(entries, "").size(), 3u);
    EXPECT_EQ(filterCatalogue(entries, "SMITH").front().name, "b7");
    EXPECT_EQ(filterCatalogue(entries, "bronze").front().name, "A9");
    EXPECT_EQ(filterCatalogue(entries, "complete").front().name, "c1");
    EXPECT_TRUE(filterCatalogue(entries, "nobody").empty());
    sortCatalogue(entries, CatalogueOrder::name);
    EXPECT_EQ(entries[0].name + entries[1].name + entries[2].name, "A9b7c1");
    // The torque order is ascending: 100, 150, 200.
    sortCatalogue(entries, CatalogueOrder::torque);
    EXPECT_EQ(entries[0].name + entries[1].name + entries[2].name, "A9c1b7");
}

TEST(LoadLife, GroupsByTorqueAndCountsOnlyTestsThatEndedKnowingly) {
    std::vector<CatalogueEntry> entries;
    const auto add = [&](const char* name, double torque, double cycles, TestEnding ending) {
        CatalogueEntry entry;
        entry.name = name;
        entry.torque = torque;
        entry.cycles = cycles;
        entry.ending = ending;
        entries.push_back(entry);
    };
    // At 200 in-lb there are two failures, and the completed T3 is a suspension. At 100 in-lb, T4
    // fails and the aborted T5 is suspended. T6, with an unknown ending, and T7, with zero cycles,
    // are left out.
    add("T1", 200, 1.2e6, TestEnding::wearFailure);
    add("T2", 200, 2.5e6, TestEnding::ratchet);
    add("T3", 200, 4e6, TestEnding::completed);
    add("T4", 100, 5e6, TestEnding::wearFailure);
    add("T5", 100, 9e6, TestEnding::aborted);
    add("T6", 100, 7e6, TestEnding::unknown);
    add("T7", 100, 0, TestEnding::wearFailure);
    const auto levels = loadLifeLevels(entries);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].torque, 100);
    EXPECT_EQ(levels[0].tests, (std::vector<std::string>{"T4", "T5"}));
    // A single failure gives no fit, as the summary below says.
    EXPECT_FALSE(levels[0].fit);
    ASSERT_TRUE(levels[1].fit);
    EXPECT_EQ(levels[1].fit->failures, 2);
    EXPECT_EQ(levels[1].fit->suspensions, 1);
    const auto summary = loadLifeSummary(levels);
    EXPECT_EQ(summary[0], "100 in-lb: 1 failed, 1 suspended; no Weibull fit: fewer than two different failures");
    // Only the prefix up to "shape" is checked, so the fitted numbers are not pinned.
    EXPECT_EQ(summary[1].substr(0, 39), "200 in-lb: 2 failed, 1 suspended; shape");
    const auto csv = loadLifeCsv(levels);
    // Each test's row gives its name, torque, cycles and whether it failed ("no" for the suspended
    // T5). Each level's row starts with its torque, failures and suspensions.
    EXPECT_NE(csv.find("T5,100,9000000,no\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\r\n200,2,1,"), std::string::npos) << csv;
}

// The short upright mark beside a level's points is the fit's characteristic life, and says so.
TEST(LoadLife, TheChartNamesTheTickOfEachFitsCharacteristicLife) {
    // Three wear failures at one torque are enough for a fit.
    std::vector<CatalogueEntry> entries(3);
    const double lives[] = {1.2e6, 2.5e6, 4e6};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].name = "T" + std::to_string(i);
        entries[i].torque = 100;
        entries[i].cycles = lives[i];
        entries[i].ending = TestEnding::wearFailure;
    }
    const auto levels = loadLifeLevels(entries);
    ASSERT_TRUE(levels.at(0).fit);
    // The chart's x axis is log10 of cycles, so the tick sits at log10 of the fit's scale.
    const double tick = std::log10(levels[0].fit->scale.value);
    Picture picture;
    drawLoadLifeChart(picture, levels);
    int ticks = 0, names = 0;
    for (const auto& op : picture.ops) {
        // A tick is a vertical line exactly at the tick's x. A name is an η text within 0.05 of it
        // on x and with y1 above 100, the level's torque.
        if (op.kind == DrawOp::Kind::Line && op.x1 == tick && op.x2 == tick) ++ticks;
        if (op.kind == DrawOp::Kind::Text && op.text == "\u03b7" && std::abs(op.x1 - tick) < 0.05 && op.y1 > 100)
            ++names;
    }
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(names, 1);
}

}  // namespace
}  // namespace gt
