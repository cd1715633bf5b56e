#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analyzer/band_levels.h"
#include "core/host.h"
#include "devices/analyzer_link.h"
#include "sim/rig/rig_model.h"

namespace gt::sim {

// What can go wrong with the simulated analyzer on demand.
enum class AnalyzerFault {
    absent,     // not installed: it cannot be launched and no link opens
    refusing,   // it turns every command and request down
    hanging,    // it never answers a command or request: each call waits out its time-out
    dying,      // it exits: its links are gone and it does not come back until launched again
    malformed,  // its level replies carry a unit, a comma and a line break after the number,
                // and its spectrum stops after its tenth band
};

// The sound analyzer on the simulated rig, answering the program's conversation with the
// analyzer's commands, items and replies. It hears the gear mesh: a tone at teeth x RPM / 60 of
// the driving gear with three harmonics, each in the third-octave band that holds it, over a
// broadband floor; tone and floor rise with speed, with the brake's load and with the wear. The
// spectrum's weighting and the level's are applied at the bands' centres; the level is the energy
// sum of the bands. Values are measured when asked for after "[Run]" and stay frozen from
// "[Stop]" until the next "[Run]" (zeros before the first).
class SimulatedAnalyzer : public AnalyzerLink {
public:
    SimulatedAnalyzer(SimulatedRig& rig, Host& host);

    void injectFault(AnalyzerFault fault);
    // Mends the faults that last (refusing, hanging, malformed replies, not installed); an
    // analyzer that died stays gone until it is launched again.
    void repair();
    // The texts of the next requests in turn, whatever they ask for: replies the analyzer might
    // give.
    void answerNextRequests(std::vector<std::string> replies) { nextReplies_ = std::move(replies); }

    std::int32_t launch(const std::string& program, std::int32_t& task) override;
    std::int32_t openLink(const std::string& application, const std::string& topic, std::int32_t& link) override;
    std::int32_t execute(std::int32_t link, const std::string& command, double timeoutSeconds) override;
    std::int32_t setItem(std::int32_t link, const std::string& item) override;
    std::int32_t request(std::int32_t link, std::string& reply, double timeoutSeconds) override;
    void closeLink(std::int32_t link) override;

    // The unweighted band levels the microphone hears now, in dB.
    analyzer::BandValues heardBandLevels();

private:
    // The result of a call that waits for the analyzer, when a fault decides it.
    std::optional<std::int32_t> faulty(std::int32_t link, double timeoutSeconds);
    std::int32_t run(const std::string& command);

    SimulatedRig& rig_;
    Host& host_;
    std::mt19937 noise_{29};
    bool installed_ = true;
    bool running_ = false;  // the program is running: links can be opened
    bool refusing_ = false, hanging_ = false, malformed_ = false;
    std::map<std::int32_t, std::string> links_;  // link number -> item
    std::int32_t nextLink_ = 1;
    bool measuring_ = false;
    analyzer::LevelSettings settings_;
    analyzer::BandValues frozen_{};  // the last measurement: unweighted band levels, dB
    bool measured_ = false;
    std::vector<std::string> nextReplies_;
};

}  // namespace gt::sim
