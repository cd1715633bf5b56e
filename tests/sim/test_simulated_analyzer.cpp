/*
 * Tests a simulated sound analyzer that listens to a simulated rig on a virtual host. turn()
 * starts the left axis at a speed and lets 5 s pass. link() launches the analyzer, opens a level
 * link and a spectrum link, sets both weightings and binds each link to its item. wideband()
 * requests the level and parses its number. The first test reads the heard band levels directly.
 * The second checks that values freeze after [Stop] and that the wideband level matches the energy
 * sum of the spectrum.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "analyzer/third_octave_bands.h"
#include "core/numeric_text.h"
#include "core/virtual_host.h"
#include "sim/analyzer/simulated_analyzer.h"

namespace gt::sim {
namespace {

// The analyzer beside a rig whose left spindle turns at `rpm` with 30 teeth.
struct ListeningRig : ::testing::Test {
    VirtualHost host{46027.5};
    SimulatedRig rig;
    SimulatedAnalyzer analyzer{rig, host};
    std::int32_t level = 0, spectrum = 0;

    void turn(double rpm) {
        // Brings the rig to the host's time in seconds before servoing, so the motion begins at
        // the host's present moment.
        rig.advanceTo(host.now() * 86400);
        rig.servoHere(axisX);
        // Converts RPM into counts per second through the rig's own counts per revolution.
        rig.axis(axisX).speed = rpm * rig.countsPerRevolution() / 60;
        rig.begin(axisX);
        host.elapse(5);
    }
    void link(int weighting) {
        std::int32_t task = 0;
        analyzer.launch("analyzer", task);
        analyzer.openLink("softest", "data", level);
        analyzer.openLink("softest", "data", spectrum);
        // Spectrum and wideband get the same weighting, so the band energy sum below can match the
        // wideband level.
        for (const std::string& command : {"[Set Spectrum Weighting " + std::to_string(weighting) + "]",
                                           "[Set Wideband Weighting " + std::to_string(weighting) + "]"})
            analyzer.execute(level, command, 5);
        analyzer.setItem(level, "Wideband Power Level");
        analyzer.setItem(spectrum, "Spectrum");
    }
    double wideband() {
        std::string reply;
        analyzer.request(level, reply, 5);
        return numericValue(reply);
    }
};

TEST_F(ListeningRig, TheMeshToneStandsOutInItsBandAndRisesWithSpeed) {
    turn(1000);  // 30 teeth: 500 Hz, harmonics at 1, 1.5 and 2 kHz, each weaker
    const auto at1000 = analyzer.heardBandLevels();
    // Band 14 holds the 500 Hz tone and band 17 its 1 kHz harmonic, three third-octave bands up.
    // Each must beat both neighbours by more than 5 dB.
    for (int band : {14, 17}) {
        EXPECT_GT(at1000[band], at1000[band - 1] + 5) << analyzer::bandName(band);
        EXPECT_GT(at1000[band], at1000[band + 1] + 5) << analyzer::bandName(band);
    }
    EXPECT_GT(at1000[14], at1000[17]);
    turn(2000);
    const auto at2000 = analyzer.heardBandLevels();
    EXPECT_GT(at2000[17], at1000[14] + 3);  // the tone moved up an octave and grew
    EXPECT_GT(at2000[5], at1000[5] + 2);    // and so did the floor
}

TEST_F(ListeningRig, ValuesAreFrozenUntilRunAndTheWidebandIsTheWeightedEnergySum) {
    link(1);
    // Before the first [Run], the reply parses to 0.
    EXPECT_EQ(wideband(), 0);  // nothing measured before the first [Run]
    turn(1000);
    analyzer.execute(level, "[Run]", 5);
    const double running = wideband();
    analyzer.execute(level, "[Stop]", 5);
    turn(2500);
    // After [Stop], a speed change leaves the reading unchanged.
    EXPECT_EQ(wideband(), running);
    analyzer.execute(level, "[Run]", 5);
    EXPECT_GT(wideband(), running + 3);

    std::string text;
    analyzer.request(spectrum, text, 5);
    double energy = 0;
    // Each value after a tab is a band level in dB, turned into power as 10^(L/10) and summed. For
    // example, two 60 dB bands sum to about 63.0 dB.
    for (std::size_t at = text.find('\t'); at != std::string::npos; at = text.find('\t', at + 1))
        energy += std::pow(10.0, numericValue(text.substr(at + 1)) / 10);
    EXPECT_NEAR(wideband(), 10 * std::log10(energy), 0.3);
}

}  // namespace
}  // namespace gt::sim
