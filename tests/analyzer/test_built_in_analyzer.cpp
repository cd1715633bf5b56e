#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "analyzer/built_in_analyzer.h"
#include "analyzer/third_octave_bands.h"
#include "analyzer/wav_file.h"
#include "analyzer/wav_signals.h"
#include "core/numeric_text.h"
#include "support/temp_dir.h"

namespace gt::analyzer {
namespace {

using gt::testing::TempDir;

struct Measured {
    double wideband = 0;
    std::vector<double> bands;
};

// The built-in analyzer on a WAV file, configured the way the program configures it, asked for
// its two items after [Run].
struct WavAnalyzer : ::testing::Test {
    TempDir folder;
    std::filesystem::path wav = folder.path() / "signal.wav";

    Measured measure(const std::vector<float>& samples, int weighting = 0,
                     const std::vector<std::string>& extraCommands = {}) {
        gt::testing::writeWavFile(wav, samples);
        BuiltInAnalyzer analyzer(wav.string(), folder.path());
        std::int32_t task = 0, level = 0, spectrum = 0;
        EXPECT_EQ(analyzer.launch("analyzer", task), analyzerResult::ok);
        EXPECT_EQ(analyzer.openLink("softest", "data", level), analyzerResult::ok);
        EXPECT_EQ(analyzer.openLink("softest", "data", spectrum), analyzerResult::ok);
        std::vector<std::string> commands = {"[Stop]", "[Set Channel Left]", "[Set Octave 3]",
                                             "[Set Spectrum Weighting " + std::to_string(weighting) + "]",
                                             "[Set Wideband Weighting " + std::to_string(weighting) + "]"};
        commands.insert(commands.end(), extraCommands.begin(), extraCommands.end());
        commands.push_back("[Run]");
        for (const auto& command : commands)
            EXPECT_EQ(analyzer.execute(level, command, 5), analyzerResult::ok) << command;
        EXPECT_EQ(analyzer.setItem(level, "Wideband Power Level"), analyzerResult::ok);
        EXPECT_EQ(analyzer.setItem(spectrum, "Spectrum"), analyzerResult::ok);
        std::string levelText, spectrumText;
        EXPECT_EQ(analyzer.request(level, levelText, 5), analyzerResult::ok);
        EXPECT_EQ(analyzer.request(spectrum, spectrumText, 5), analyzerResult::ok);
        Measured measured{numericValue(levelText), {}};
        for (std::size_t at = spectrumText.find('\t'); at != std::string::npos; at = spectrumText.find('\t', at + 1))
            measured.bands.push_back(numericValue(spectrumText.substr(at + 1)));
        EXPECT_EQ(measured.bands.size(), static_cast<std::size_t>(bandCount));
        return measured;
    }
};

using gt::testing::meanSquareLevel;
using gt::testing::sine;

double sineLevel(double amplitude) { return 10 * std::log10(amplitude * amplitude / 2); }

// Levels come with one decimal: 0.05 dB of rounding on top of the class-1 limits.
constexpr double rounding = 0.05;

TEST_F(WavAnalyzer, ASineAtABandCentreReadsItsLevelInThatBand) {
    for (int band = 0; band < bandCount; ++band) {
        const auto tone = sine(bandCentre(band), 0.5, 3);
        EXPECT_NEAR(measure(tone).bands[band], meanSquareLevel(tone), 0.4 + rounding) << bandName(band);
    }
}

TEST_F(WavAnalyzer, ASineAtABandEdgeIsHalvedInBothBandsThatShareIt) {
    for (int band : {0, 5, 12, 17, 24, 29}) {
        const auto tone = sine(bandUpperEdge(band), 0.5, 3);
        const auto measured = measure(tone);
        for (int side : {band, band + 1})
            EXPECT_NEAR(measured.bands[side], meanSquareLevel(tone) - 3, 0.5 + rounding) << bandName(side);
    }
}

TEST_F(WavAnalyzer, TheStopBandsAttenuateAtLeastAsClassOneAsks) {
    // Frequencies of the attenuation limits, as ratios to the mid-band frequency for a third of
    // an octave, with the least attenuation allowed there, on either side of the band.
    struct Limit {
        double ratio;
        double leastDecibels;
    };
    for (const auto& [ratio, least] : {Limit{1.2944, 16.6}, Limit{1.8875, 40.5}, Limit{3.0714, 60}}) {
        for (int band : {8, 17, 22}) {
            for (double frequency : {bandCentre(band) * ratio, bandCentre(band) / ratio}) {
                const auto tone = sine(frequency, 0.5, 3);
                EXPECT_LT(measure(tone).bands[band], meanSquareLevel(tone) - least)
                    << bandName(band) << " at " << frequency;
            }
        }
    }
}

TEST_F(WavAnalyzer, PinkNoiseReadsTheSameInEveryBandAndTheirSumIsTheWideband) {
    const auto measured = measure(gt::testing::pinkNoise(0.05, 20));
    double energy = 0;
    for (double level : measured.bands) energy += std::pow(10.0, level / 10);
    EXPECT_NEAR(measured.wideband, 10 * std::log10(energy), 0.1);
    const double reference = measured.bands[17];
    for (int band = 4; band < bandCount; ++band) EXPECT_NEAR(measured.bands[band], reference, 1.0) << bandName(band);
}

TEST_F(WavAnalyzer, AKiloHertzToneReadsItsSoundLevelThroughTheCalibrationOffset) {
    std::ofstream(folder.path() / "left-m5x.cal") << "Calibration of the left microphone\r\n100.0\r\n";
    // A steady tone of amplitude 0.1 reads 76.99 dB with 100 dB for a mean square of 1.
    std::vector<float> tone = sine(1000, 0.1, 3);
    tone.erase(tone.begin(), tone.begin() + static_cast<std::ptrdiff_t>(gt::testing::rampSeconds * 48000));
    tone.resize(tone.size() - static_cast<std::size_t>(gt::testing::rampSeconds * 48000));
    const auto measured = measure(tone, 0, {"[File Open c:\\specrta\\cal\\left-m5x.cal]"});
    EXPECT_NEAR(measured.bands[17], sineLevel(0.1) + 100, 0.1);
    // The neighbours' share of the tone, 18 dB down each, adds a little to the energy sum.
    EXPECT_NEAR(measured.wideband, sineLevel(0.1) + 100, 0.3);
}

TEST_F(WavAnalyzer, WeightingsFollowTheirNominalValues) {
    // The nominal values at the octave centres, to 0.1 dB. The class-1 tolerances are 0.7 dB at
    // 1 kHz and wider elsewhere; the weighting is applied exactly at each band's centre, so it
    // must come far closer.
    struct Point {
        int band;
        double a, b, c;  // dB
    };
    const double amplitude = 0.5;
    for (const auto& [band, a, b, c] :
         {Point{2, -39.4, -17.1, -3.0}, Point{5, -26.2, -9.3, -0.8}, Point{8, -16.1, -4.2, -0.2},
          Point{11, -8.6, -1.3, 0.0}, Point{14, -3.2, -0.3, 0.0}, Point{17, 0, 0, 0}, Point{20, 1.2, -0.1, -0.2},
          Point{23, 1.0, -0.7, -0.8}, Point{26, -1.1, -2.9, -3.0}, Point{29, -6.6, -8.4, -8.5}}) {
        const auto tone = sine(bandCentre(band), amplitude, 1);
        const double flat = measure(tone, 0).wideband;
        EXPECT_NEAR(measure(tone, 1).wideband - flat, a, 0.2) << "A at " << bandName(band);
        EXPECT_NEAR(measure(tone, 2).wideband - flat, b, 0.2) << "B at " << bandName(band);
        EXPECT_NEAR(measure(tone, 3).wideband - flat, c, 0.2) << "C at " << bandName(band);
    }
}

TEST_F(WavAnalyzer, TheMicrophoneCompensationFileTakesTheMicrophonesResponseOffTheBands) {
    const auto path = folder.path() / "SN4711.MIC";
    std::ofstream(path) << "Microphone SN4711\r\nHz, dB\r\n100, -2.0\r\n1000\t3.0\r\n10000 1.0\r\n";
    const auto tone = sine(1000, 0.5, 1);
    const std::string file = "[Set Mic Compensation File " + folder.path().string() + "\\SN4711.MIC]";
    const double plain = measure(tone, 0, {file}).bands[17];
    const auto compensated = measure(tone, 0, {"[Enable Mic Compensation]", file});
    EXPECT_NEAR(compensated.bands[17], plain - 3.0, 0.05);
    // Between two lines of the file the response is interpolated over log frequency: 316 Hz is
    // half-way between 100 Hz and 1 kHz, where it reads 0.5 dB.
    const double quiet = measure(tone, 0, {file}).bands[12];
    EXPECT_NEAR(compensated.bands[12], quiet - 0.5, 0.15);
}

TEST(BuiltInAnalyzerInput, AnInputThatCannotBeOpenedCannotBeLaunchedAndNothingAnswers) {
    TempDir folder;
    const auto rate44 = folder.path() / "cd.wav";
    gt::testing::writeWavFile(rate44, sine(1000, 0.5, 0.1), 44100);
    for (const std::string& input :
         {(folder.path() / "missing.wav").string(), rate44.string(), std::string("hw:99,0")}) {
        BuiltInAnalyzer analyzer(input, folder.path());
        std::int32_t task = -1, link = -1;
        EXPECT_EQ(analyzer.launch("analyzer", task), analyzerResult::notFound) << input;
        EXPECT_EQ(task, 0);
        EXPECT_EQ(analyzer.openLink("softest", "data", link), analyzerResult::noServer) << input;
        EXPECT_FALSE(analyzer.whyNotRunning().empty()) << input;
    }
}

// An input that would be read without end (a name linked to /dev/zero, a FIFO) or a file beyond
// what the analyzer reads is refused before it is read, saying why.
TEST(BuiltInAnalyzerInput, AnEndlessOrHugeInputIsRefusedWithItsReason) {
    TempDir folder;
    std::filesystem::create_symlink("/dev/zero", folder.path() / "zero.wav");
    ASSERT_EQ(::mkfifo((folder.path() / "fifo.wav").c_str(), 0600), 0);
    {
        std::ofstream(folder.path() / "huge.wav").put('R');
        std::filesystem::resize_file(folder.path() / "huge.wav", wavFileLimitBytes + 1);  // sparse
    }
    const std::pair<const char*, const char*> cases[] = {
        {"zero.wav", "no plain file"}, {"fifo.wav", "no plain file"}, {"huge.wav", "larger than 64 MB"}};
    for (const auto& [name, reason] : cases) {
        BuiltInAnalyzer analyzer((folder.path() / name).string(), folder.path());
        std::int32_t task = -1;
        EXPECT_EQ(analyzer.launch("analyzer", task), analyzerResult::notFound) << name;
        EXPECT_NE(analyzer.whyNotRunning().find(reason), std::string::npos) << name << ": " << analyzer.whyNotRunning();
    }
}

// A relative name in sound_input.txt is the installation folder's, wherever the program was
// started from.
TEST(BuiltInAnalyzerInput, ARelativeWavNameIsTheInstallationFolders) {
    TempDir folder;
    gt::testing::writeWavFile(folder.path() / "recording.wav", sine(1000, 0.5, 0.1));
    ASSERT_NE(std::filesystem::current_path(), folder.path());
    BuiltInAnalyzer analyzer("recording.wav", folder.path());
    std::int32_t task = -1;
    EXPECT_EQ(analyzer.launch("analyzer", task), analyzerResult::ok) << analyzer.whyNotRunning();
}

}  // namespace
}  // namespace gt::analyzer
