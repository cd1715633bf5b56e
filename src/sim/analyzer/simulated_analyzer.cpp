/*
 * Simulates a sound analyzer reached over links. launch starts it, and openLink accepts only the
 * application and topic it answers to. execute runs bracketed commands that set weightings or
 * start and stop measuring, setItem picks what a link reads, and request answers with a wideband
 * level or a band spectrum. While measuring, each request advances the rig to host time and
 * derives band levels from speed, load, wear and gear teeth; when stopped, the last levels stay
 * frozen. injectFault and repair switch the failure modes that faulty checks before link calls.
 */
#include "sim/analyzer/simulated_analyzer.h"

#include <cmath>
#include <mutex>

#include "analyzer/analyzer_replies.h"
#include "analyzer/frequency_weighting.h"

namespace gt::sim {

namespace {

constexpr int harmonics = 4;  // the mesh tone and three harmonics
// How many spectrum lines a malformed reply keeps.
constexpr int malformedBands = 10;
constexpr const char* application = "softest";
constexpr const char* topic = "data";

// The band that holds `frequency`, -1 outside 20 Hz to 20 kHz.
int bandHolding(double frequency) {
    for (int i = 0; i < analyzer::bandCount; ++i)
        if (frequency >= analyzer::bandLowerEdge(i) && frequency < analyzer::bandUpperEdge(i)) return i;
    return -1;
}

// Turns a dB level into relative power so sources can be summed; 30 dB becomes 1000.
double energy(double level) { return std::pow(10.0, level / 10); }

std::optional<analyzer::Weighting> weightingOf(const std::string& digit) {
    // Only a single digit 0 to 3 names a weighting; anything else, such as an empty string or 10,
    // gets the command refused.
    if (digit.size() != 1 || digit[0] < '0' || digit[0] > '3') return std::nullopt;
    return static_cast<analyzer::Weighting>(digit[0] - '0');
}

}  // namespace

SimulatedAnalyzer::SimulatedAnalyzer(SimulatedRig& rig, Host& host) : rig_(rig), host_(host) {}

// repair clears absent, refusing, hanging and malformed but not dying: dying stops the application
// and drops every link, so a client must launch and open a link again.
void SimulatedAnalyzer::injectFault(AnalyzerFault fault) {
    switch (fault) {
        case AnalyzerFault::absent: installed_ = false; break;
        case AnalyzerFault::refusing: refusing_ = true; break;
        case AnalyzerFault::hanging: hanging_ = true; break;
        case AnalyzerFault::dying:
            running_ = false;
            links_.clear();
            break;
        case AnalyzerFault::malformed: malformed_ = true; break;
    }
}

void SimulatedAnalyzer::repair() {
    installed_ = true;
    refusing_ = hanging_ = malformed_ = false;
}

analyzer::BandValues SimulatedAnalyzer::heardBandLevels() {
    double rpm = 0, load = 0, wear = 0;
    int teeth = 0;
    {
        // The rig is locked while it is advanced to host time, scaled by 86400 into rig seconds,
        // and read.
        std::lock_guard lock(rig_.mutex());
        rig_.advanceTo(host_.now() * 86400.0);
        rpm = std::fabs(rig_.speedRpm(axisX));
        load = std::fabs(rig_.motorTorque(axisY));
        wear = rig_.wearCounts();
        teeth = rig_.gearTeeth(axisX);
    }
    // The room and the spindles: pink-like, thinning below 100 Hz and above 5 kHz.
    const double floor = 24 + 14 * std::log10(1 + rpm / 100) + 4 * std::log10(1 + load / 10) + 0.1 * wear;
    std::normal_distribution<double> wobble(0, 0.3);
    analyzer::BandValues energies{};
    for (int i = 0; i < analyzer::bandCount; ++i) {
        // Bands below index 7 drop 2 dB per band and bands above 24 drop 1.5 dB per band, so band
        // 0 sits 14 dB under the floor.
        const double thinning = i < 7 ? 2.0 * (7 - i) : (i > 24 ? 1.5 * (i - 24) : 0);
        energies[i] = energy(floor - thinning + wobble(noise_));
    }
    // Teeth passing per second: 20 teeth at 1200 rpm give 400 Hz, with harmonics at 800, 1200 and
    // 1600 Hz, each 5 dB quieter than the one before.
    const double meshHz = teeth * rpm / 60;
    if (meshHz > 0) {
        // Load and wear make the mesh sing louder.
        const double tone = 38 + 20 * std::log10(1 + rpm / 400) + 6 * std::log10(1 + load / 20) + 0.25 * wear;
        for (int k = 1; k <= harmonics; ++k)
            if (const int band = bandHolding(k * meshHz); band >= 0) energies[band] += energy(tone - 5 * (k - 1));
    }
    analyzer::BandValues levels{};
    for (int i = 0; i < analyzer::bandCount; ++i) levels[i] = 10 * std::log10(energies[i]);
    return levels;
}

// Succeeds whenever installed and returns a fixed task id; the command line is ignored.
std::int32_t SimulatedAnalyzer::launch(const std::string&, std::int32_t& task) {
    task = 0;
    if (!installed_) return analyzerResult::notFound;
    running_ = true;
    task = 4711;
    return analyzerResult::ok;
}

std::int32_t SimulatedAnalyzer::openLink(const std::string& app, const std::string& linkTopic, std::int32_t& link) {
    link = 0;
    if (!running_ || app != application || linkTopic != topic) return analyzerResult::noServer;
    // The link counter is never reset, so a closed link's id is not reused.
    link = nextLink_++;
    links_[link] = {};
    return analyzerResult::ok;
}

// Checks in order: unknown link or stopped application, then hanging, which spends the whole
// timeout in host time, then refusing. nullopt lets the call proceed.
std::optional<std::int32_t> SimulatedAnalyzer::faulty(std::int32_t link, double timeoutSeconds) {
    if (!running_ || !links_.count(link)) return analyzerResult::notConnected;
    if (hanging_) {
        host_.elapse(timeoutSeconds);
        return analyzerResult::timedOut;
    }
    if (refusing_) return analyzerResult::refused;
    return std::nullopt;
}

std::int32_t SimulatedAnalyzer::execute(std::int32_t link, const std::string& command, double timeoutSeconds) {
    if (const auto result = faulty(link, timeoutSeconds)) return *result;
    // The command must be wrapped in square brackets, which are stripped before run.
    if (command.size() < 2 || command.front() != '[' || command.back() != ']') return analyzerResult::refused;
    return run(command.substr(1, command.size() - 2));
}

std::int32_t SimulatedAnalyzer::run(const std::string& command) {
    static const std::vector<std::string> accepted = {
        "Hide Window",      "Show Window",       "Enable Mic Compensation",
        "Set Channel Left", "Set Channel Right", "Set Octave 3"};
    for (const auto& name : accepted)
        if (command == name) return analyzerResult::ok;
    if (command.starts_with("Set Mic Compensation File ") || command.starts_with("File Open "))
        return analyzerResult::ok;
    if (command == "Stop" || command == "Run") {
        measuring_ = command == "Run";
        return analyzerResult::ok;
    }
    for (auto [prefix, weighting] : {std::pair{std::string("Set Spectrum Weighting "), &settings_.spectrumWeighting},
                                     std::pair{std::string("Set Wideband Weighting "), &settings_.widebandWeighting}}) {
        // Both weighting commands share one parser; the pointer picks which setting a valid digit
        // updates, and a bad digit leaves it unchanged.
        if (!command.starts_with(prefix)) continue;
        const auto chosen = weightingOf(command.substr(prefix.size()));
        if (!chosen) return analyzerResult::refused;
        *weighting = *chosen;
        return analyzerResult::ok;
    }
    if (command == "Exit Application") {
        running_ = measuring_ = false;
        links_.clear();
        return analyzerResult::ok;
    }
    return analyzerResult::refused;
}

std::int32_t SimulatedAnalyzer::setItem(std::int32_t link, const std::string& item) {
    if (const auto result = faulty(link, 0)) return *result;
    links_[link] = item;
    return analyzerResult::ok;
}

std::int32_t SimulatedAnalyzer::request(std::int32_t link, std::string& reply, double timeoutSeconds) {
    reply.clear();
    if (const auto result = faulty(link, timeoutSeconds)) return *result;
    // Queued replies are served first and in order, whatever the link's item or measuring state.
    if (!nextReplies_.empty()) {
        reply = nextReplies_.front();
        nextReplies_.erase(nextReplies_.begin());
        return analyzerResult::ok;
    }
    const std::string& item = links_[link];
    if (item != analyzer::widebandItem && item != analyzer::spectrumItem) return analyzerResult::refused;
    // While stopped, the last measured levels are replayed; before any measurement both items
    // report zeros.
    if (measuring_) {
        frozen_ = heardBandLevels();
        measured_ = true;
    }
    // Weighting is applied to the frozen unweighted levels on every request, so a weighting
    // changed after Stop reweights the same measurement.
    const auto weighted = [&](analyzer::Weighting weighting) {
        analyzer::BandValues levels{};
        if (!measured_) return levels;
        for (int i = 0; i < analyzer::bandCount; ++i)
            levels[i] = frozen_[i] + analyzer::weightingDecibels(weighting, analyzer::bandCentre(i));
        return levels;
    };
    if (item == analyzer::widebandItem) {
        const double level = measured_ ? analyzer::widebandLevel(weighted(settings_.widebandWeighting)) : 0;
        reply = analyzer::levelText(level);
        if (malformed_) reply += ",dB\r\nOVL";
        return analyzerResult::ok;
    }
    reply = analyzer::spectrumText(weighted(settings_.spectrumWeighting));
    if (malformed_) {
        std::size_t end = 0;
        for (int line = 0; line < malformedBands; ++line) end = reply.find('\n', end) + 1;
        reply.resize(end);
    }
    return analyzerResult::ok;
}

void SimulatedAnalyzer::closeLink(std::int32_t link) { links_.erase(link); }

}  // namespace gt::sim
