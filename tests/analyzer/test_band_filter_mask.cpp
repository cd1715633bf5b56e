#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "analyzer/band_filter_bank.h"
#include "analyzer/third_octave_bands.h"
#include "analyzer/wav_signals.h"

namespace gt::analyzer {
namespace {

constexpr double rate = 48000;
constexpr double none = std::numeric_limits<double>::infinity();

// The class-1 acceptance limits on the relative attenuation of a third-octave filter (base ten,
// G = 10^0.3), in dB, at the breakpoints G^x of an octave filter mapped to a third of an octave:
// Ω = 1 + (G^(1/6) - 1) / (G^(1/2) - 1) × (G^x - 1) times the mid-band frequency above the band,
// divided by it below. Between two breakpoints a limit runs straight over lg Ω; the pass band's
// least attenuation holds up to the band edge. Two editions of the standard: the current one
// (IEC 61260-1:2014), and the earlier one (IEC 61260:1995), whose stop band asks more of the
// first breakpoints (the 17.5 dB the 20 kHz band once missed) and whose pass band is narrower.
struct Breakpoint {
    double x;
    const char* name;
    double least;
    double most;
};
constexpr std::size_t breakpoints = 9;
struct ClassOne {
    const char* edition;
    Breakpoint at[breakpoints];
};
constexpr ClassOne editions[] = {{"IEC 61260-1:2014",
                                  {{0, "0", -0.4, 0.4},
                                   {0.125, "1/8", -0.4, 0.5},
                                   {0.25, "1/4", -0.4, 0.7},
                                   {0.375, "3/8", -0.4, 1.4},
                                   {0.5, "1/2", 1.2, 5.3},
                                   {1, "1", 16.6, none},
                                   {2, "2", 40.5, none},
                                   {3, "3", 60.0, none},
                                   {4, "4", 70.0, none}}},
                                 {"IEC 61260:1995",
                                  {{0, "0", -0.3, 0.3},
                                   {0.125, "1/8", -0.3, 0.4},
                                   {0.25, "1/4", -0.3, 0.6},
                                   {0.375, "3/8", -0.3, 1.3},
                                   {0.5, "1/2", 2.0, 5.0},
                                   {1, "1", 17.5, none},
                                   {2, "2", 42.0, none},
                                   {3, "3", 61.0, none},
                                   {4, "4", 70.0, none}}}};

double normalised(double x) {
    const double g = std::pow(10.0, 0.3);
    return 1 + (std::pow(g, 1.0 / 6) - 1) / (std::sqrt(g) - 1) * (std::pow(g, x) - 1);
}

// Beyond this the bank cannot be measured: a tone there is no tone at 48 kHz.
constexpr double highestTone = 0.499 * rate;

struct Bank {
    BandFilterBank bank{rate};
    double attenuation(int band, double frequency) const {
        return 20 * std::log10(bank.gainAt(band, bandCentre(band)) / bank.gainAt(band, frequency));
    }
};

// A side's frequencies from the mid-band frequency out past the last breakpoint, each with the
// limits that hold there.
struct Checked {
    double frequency;
    double least;
    double most;
};
std::vector<Checked> checkedFrequencies(const ClassOne& limits, int band, int side) {
    constexpr int between = 24;
    const auto& at = limits.at;
    std::vector<Checked> checked;
    const auto frequency = [&](double ratio) { return side > 0 ? bandCentre(band) * ratio : bandCentre(band) / ratio; };
    for (std::size_t i = 0; i < breakpoints; ++i) {
        checked.push_back({frequency(normalised(at[i].x)), at[i].least, at[i].most});
        const bool last = i + 1 == breakpoints;
        const double fromRatio = normalised(at[i].x);
        const double toRatio = last ? 4 * fromRatio : normalised(at[i + 1].x);
        const bool passBand = !last && at[i + 1].most != none;
        for (int k = 1; k < between; ++k) {
            const double share = static_cast<double>(k) / between;
            const auto straight = [&](double from, double to) { return last ? from : from + share * (to - from); };
            Checked c{frequency(fromRatio * std::pow(toRatio / fromRatio, share)), 0, none};
            if (passBand) {
                c.least = at[i].least;
                c.most = straight(at[i].most, at[i + 1].most);
            } else {
                c.least = straight(at[i].least, last ? 0 : at[i + 1].least);
            }
            checked.push_back(c);
        }
    }
    checked.erase(
        std::remove_if(checked.begin(), checked.end(), [](const Checked& c) { return c.frequency >= highestTone; }),
        checked.end());
    return checked;
}

TEST(BandFilterMask, EveryBandMeetsClassOneOfBothEditionsOnBothSidesUpToHalfTheRate) {
    const Bank bank;
    for (const auto& limits : editions)
        for (int band = 0; band < bandCount; ++band)
            for (int side : {-1, 1})
                for (const auto& c : checkedFrequencies(limits, band, side)) {
                    const double a = bank.attenuation(band, c.frequency);
                    EXPECT_GE(a, c.least) << limits.edition << ", " << bandName(band) << " at " << c.frequency << " Hz";
                    EXPECT_LE(a, c.most) << limits.edition << ", " << bandName(band) << " at " << c.frequency << " Hz";
                }
}

// The gain the mask is checked on is what the bank measures: tones through the filters, among
// them the 15.4 kHz tone that read in the 20 kHz band only 14 dB down.
TEST(BandFilterMask, TheBankMeasuresTheGainItsMaskIsCheckedOn) {
    struct Tone {
        int band;
        double frequency;
    };
    for (const auto& [band, frequency] : {Tone{30, 15400}, Tone{30, 20000 / normalised(2)}, Tone{29, 14000},
                                          Tone{17, 1000 * normalised(1)}, Tone{8, 125}}) {
        BandFilterBank bank(rate);
        const auto tone = gt::testing::sine(frequency, 0.5, 4);
        bank.process(tone);
        const double measured = 10 * std::log10(bank.takeMeanSquares()[static_cast<std::size_t>(band)]);
        const double expected = gt::testing::meanSquareLevel(tone) + 20 * std::log10(bank.gainAt(band, frequency));
        EXPECT_NEAR(measured, expected, 0.2) << bandName(band) << " at " << frequency << " Hz";
    }
    const Bank bank;
    EXPECT_GE(bank.attenuation(30, 15400), 17.5);
}

// The table docs/sound_analyzer.md shows: the attenuation of every band at every breakpoint,
// and its least margin to each edition's limits on the checked frequencies from the band edges
// out.
std::string classOneTable() {
    const Bank bank;
    const auto& columns = editions[0].at;
    std::ostringstream table;
    table << "| Band |";
    for (std::size_t i = breakpoints; i-- > 1;) table << " -" << columns[i].name << " |";
    for (std::size_t i = 1; i < breakpoints; ++i) table << " +" << columns[i].name << " |";
    for (const auto& limits : editions) table << " least margin, " << limits.edition << " |";
    table << "\n|---|";
    for (std::size_t i = 1; i < 2 * breakpoints - 1 + std::size(editions); ++i) table << "---:|";
    table << "\n";
    for (const auto& limits : editions) {
        table << "| class 1, " << limits.edition << " |";
        const auto limit = [](const Breakpoint& b) {
            char text[32];
            if (b.most == none)
                std::snprintf(text, sizeof text, " >= %.1f |", b.least);
            else
                std::snprintf(text, sizeof text, " %.1f to %.1f |", b.least, b.most);
            return std::string(text);
        };
        for (std::size_t i = breakpoints; i-- > 1;) table << limit(limits.at[i]);
        for (std::size_t i = 1; i < breakpoints; ++i) table << limit(limits.at[i]);
        for (std::size_t e = 0; e < std::size(editions); ++e) table << " |";
        table << "\n";
    }
    for (int band = 0; band < bandCount; ++band) {
        table << "| " << bandName(band) << " |";
        const auto cell = [&](double frequency) {
            char text[32];
            if (frequency >= highestTone)
                std::snprintf(text, sizeof text, " - |");
            else
                // No "-0.0": a gain a hair above the mid-band's is none that one decimal shows.
                std::snprintf(text, sizeof text, " %.1f |", std::max(0.0, bank.attenuation(band, frequency)));
            return std::string(text);
        };
        for (std::size_t i = breakpoints; i-- > 1;) table << cell(bandCentre(band) / normalised(columns[i].x));
        for (std::size_t i = 1; i < breakpoints; ++i) table << cell(bandCentre(band) * normalised(columns[i].x));
        for (const auto& limits : editions) {
            double margin = none;
            for (int side : {-1, 1})
                for (const auto& c : checkedFrequencies(limits, band, side)) {
                    if (c.least <= 0) continue;
                    const double a = bank.attenuation(band, c.frequency);
                    margin = std::min({margin, a - c.least, c.most - a});
                }
            char text[32];
            std::snprintf(text, sizeof text, " %.2f |", margin);
            table << text;
        }
        table << "\n";
    }
    return table.str();
}

// The doc's table is this test's: GT_WRITE_DOCS=1 writes it into the doc when the bank changes.
TEST(BandFilterMask, TheDocShowsTheTableOfTheBankAsItIs) {
    const std::filesystem::path doc = std::filesystem::path(GT_TEST_DATA_DIR) / ".." / "docs" / "sound_analyzer.md";
    const std::string begin = "<!-- class-1 table: made by tests/analyzer/test_band_filter_mask.cpp -->\n";
    const std::string end = "<!-- end of the class-1 table -->\n";
    std::stringstream read;
    read << std::ifstream(doc).rdbuf();
    std::string text = read.str();
    const auto from = text.find(begin);
    const auto to = text.find(end);
    ASSERT_NE(from, std::string::npos) << doc;
    ASSERT_NE(to, std::string::npos) << doc;
    const std::string table = classOneTable();
    const std::string shown = text.substr(from + begin.size(), to - from - begin.size());
    if (shown != table && std::getenv("GT_WRITE_DOCS")) {
        text.replace(from + begin.size(), shown.size(), table);
        std::ofstream(doc) << text;
        return;
    }
    EXPECT_EQ(shown, table) << "the bank changed: run this test with GT_WRITE_DOCS=1 to write its table into " << doc;
}

}  // namespace
}  // namespace gt::analyzer
