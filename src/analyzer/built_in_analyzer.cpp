/*
 * Answers the AnalyzerLink conversation by measuring locally. openLink checks the application and
 * topic names and starts the input. execute strips the brackets and dispatches the command,
 * setItem records the item a link asks for, and request computes the reply. For a sound card
 * input, onFrames on the capture thread gathers one channel until a second has built up, filters
 * it, and publishes the mean squares under mutex_ while running. A WAV input is read and measured
 * whole at each [Run]. Levels are derived from the stored mean squares at each request, so
 * weighting, calibration and compensation changes apply to the next reply without measuring again.
 */
#include "analyzer/built_in_analyzer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "analyzer/analyzer_replies.h"
#include "analyzer/wav_file.h"
#include "core/text_case.h"

namespace gt::analyzer {

namespace {

// The application and topic openLink accepts, compared ignoring case.
constexpr const char* application = "softest";
constexpr const char* topic = "data";

// A name as the program writes it in a command, with "\" between folders.
std::filesystem::path commandPath(std::string name) {
    // std::filesystem splits folders only at "/" here, so the program's "\" is replaced.
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// The text after `prefix` when `command` starts with it.
std::optional<std::string> argumentOf(const std::string& command, const std::string& prefix) {
    if (!command.starts_with(prefix)) return std::nullopt;
    return command.substr(prefix.size());
}

std::optional<Weighting> weightingOf(const std::string& digit) {
    // Only a single digit from 0 to 3. "10" or "A" gives none, which run refuses.
    if (digit.size() != 1 || digit[0] < '0' || digit[0] > '3') return std::nullopt;
    return static_cast<Weighting>(digit[0] - '0');
}

}  // namespace

BuiltInAnalyzer::BuiltInAnalyzer(std::string input, std::filesystem::path installDir)
    : input_(std::move(input)), installDir_(std::move(installDir)) {}

BuiltInAnalyzer::~BuiltInAnalyzer() { capture_.stop(); }

std::filesystem::path BuiltInAnalyzer::wavFilePath() const {
    // Relative to the installation folder, like every name of an installation file.
    const auto path = commandPath(input_);
    // An absolute path is used as given.
    return path.is_absolute() ? path : installDir_ / path;
}

bool BuiltInAnalyzer::inputIsWavFile() const {
    // The extension is compared ignoring case, so "REC.WAV" is a file input too.
    return equalIgnoringCase(commandPath(input_).extension().string(), ".wav");
}

bool BuiltInAnalyzer::startInput() {
    // launch and openLink both call this, so a second call must do nothing.
    if (started_) return true;
    inputError_.clear();
    if (inputIsWavFile()) {
        try {
            // Read here only to check that the file exists and its sample rate; measuring waits
            // for [Run].
            const auto wav = readWavFile(wavFilePath());
            if (wav.sampleRate < BandFilterBank::lowestSampleRate)
                throw std::runtime_error(input_ + " is sampled at " + std::to_string(std::lround(wav.sampleRate)) +
                                         " Hz: the analyzer needs at least 48 kHz for its 20 kHz band");
        } catch (const std::exception& error) {
            inputError_ = error.what();
            return false;
        }
    } else {
        // A device still open from an earlier start, kept after [Exit Application], is reused.
        if (!capture_.isOpen() && !capture_.open(input_, inputError_)) return false;
        // A fresh filter bank, so states and sums from an earlier run are not carried over.
        filters_ = std::make_unique<BandFilterBank>(AlsaCapture::sampleRate);
        // 48000 samples, one second per measurement.
        samplesPerMeasurement_ = AlsaCapture::sampleRate;
        capture_.start([this](std::span<const float> frames, int channels) { onFrames(frames, channels); });
    }
    started_ = true;
    return true;
}

std::int32_t BuiltInAnalyzer::launch(const std::string&, std::int32_t& task) {
    // The program name is ignored; task is 1 on success and 0 on failure.
    task = startInput() ? 1 : 0;
    return task ? analyzerResult::ok : analyzerResult::notFound;
}

std::int32_t BuiltInAnalyzer::openLink(const std::string& app, const std::string& linkTopic, std::int32_t& link) {
    link = 0;
    if (!equalIgnoringCase(app, application) || !equalIgnoringCase(linkTopic, topic) || !startInput())
        return analyzerResult::noServer;
    // Links are numbered upward from 1 and never reused. A new link has no item, so request
    // refuses it until setItem.
    link = nextLink_++;
    links_[link] = {};
    return analyzerResult::ok;
}

std::int32_t BuiltInAnalyzer::execute(std::int32_t link, const std::string& command, double) {
    if (!links_.count(link)) return analyzerResult::notConnected;
    // Only a bracketed command is run: "[Run]" becomes "Run".
    if (command.size() < 2 || command.front() != '[' || command.back() != ']') return analyzerResult::refused;
    return run(command.substr(1, command.size() - 2));
}

std::int32_t BuiltInAnalyzer::run(const std::string& command) {
    // Accepted with no effect.
    if (command == "Hide Window" || command == "Show Window") return analyzerResult::ok;
    if (command == "Stop" || command == "Run") {
        {
            std::lock_guard lock(mutex_);
            // Written under the lock because onFrames reads it on the capture thread.
            running_ = command == "Run";
        }
        // Each [Run] reads and measures the whole file again.
        if (running_ && inputIsWavFile()) measureWavFile();
        return analyzerResult::ok;
    }
    if (command == "Enable Mic Compensation") {
        // No command turns compensation off again.
        compensationEnabled_ = true;
        return analyzerResult::ok;
    }
    if (command == "Set Channel Left" || command == "Set Channel Right") {
        std::lock_guard lock(mutex_);
        channel_ = command == "Set Channel Left" ? 0 : 1;
        return analyzerResult::ok;
    }
    if (const auto name = argumentOf(command, "Set Mic Compensation File ")) {
        // The path is used as given, not joined to installDir_. A missing file or one with no
        // frequency line clears the response, so compensation then measures flat.
        microphoneResponse_ = readMicrophoneResponse(commandPath(*name));
        return analyzerResult::ok;
    }
    if (const auto name = argumentOf(command, "File Open ")) {
        // Only NAME's last part is used, looked up in the installation folder: "C:\cal\mic.cal"
        // reads installDir_/mic.cal.
        if (const auto offset = readCalibrationOffset(installDir_ / commandPath(*name).filename()))
            levels_.calibrationOffset = *offset;
        return analyzerResult::ok;
    }
    if (command == "Set Octave 3") return analyzerResult::ok;
    // Each prefix is paired with the setting it changes.
    for (auto [prefix, weighting] : {std::pair{"Set Spectrum Weighting ", &levels_.spectrumWeighting},
                                     std::pair{"Set Wideband Weighting ", &levels_.widebandWeighting}}) {
        if (const auto digit = argumentOf(command, prefix)) {
            const auto chosen = weightingOf(*digit);
            // A bad digit is refused and leaves the weighting as it was.
            if (!chosen) return analyzerResult::refused;
            *weighting = *chosen;
            return analyzerResult::ok;
        }
    }
    if (command == "Exit Application") {
        // Stopped before the lock is taken: the capture thread takes mutex_ in onFrames, so
        // joining it while holding the lock could wait forever.
        capture_.stop();
        std::lock_guard lock(mutex_);
        running_ = false;
        // Cleared so that the next launch or openLink starts the input again.
        started_ = false;
        links_.clear();
        return analyzerResult::ok;
    }
    return analyzerResult::refused;
}

std::int32_t BuiltInAnalyzer::setItem(std::int32_t link, const std::string& item) {
    const auto found = links_.find(link);
    if (found == links_.end()) return analyzerResult::notConnected;
    found->second = item;
    return analyzerResult::ok;
}

std::int32_t BuiltInAnalyzer::request(std::int32_t link, std::string& reply, double) {
    reply.clear();
    const auto found = links_.find(link);
    if (found == links_.end()) return analyzerResult::notConnected;
    std::optional<BandValues> meanSquares;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock so the capture thread can publish the next second meanwhile.
        meanSquares = meanSquares_;
    }
    LevelSettings settings = levels_;
    // A copy, so the compensation choice never changes levels_ itself.
    if (!compensationEnabled_)
        settings.microphoneResponse.reset();
    else
        settings.microphoneResponse = microphoneResponse_;
    // Before its first measurement the analyzer shows zeros, as it does on its screen.
    if (found->second == widebandItem) {
        reply =
            levelText(meanSquares ? widebandLevel(bandLevels(*meanSquares, settings, settings.widebandWeighting)) : 0);
        return analyzerResult::ok;
    }
    if (found->second == spectrumItem) {
        reply =
            spectrumText(meanSquares ? bandLevels(*meanSquares, settings, settings.spectrumWeighting) : BandValues{});
        return analyzerResult::ok;
    }
    // An item other than the two known ones gets no reply.
    return analyzerResult::refused;
}

void BuiltInAnalyzer::closeLink(std::int32_t link) { links_.erase(link); }

void BuiltInAnalyzer::measureWavFile() {
    WavSignal wav;
    try {
        wav = readWavFile(wavFilePath());
    } catch (const std::exception&) {
        return;  // the file went away since the start: the values stay as they were
    }
    // A one-channel file is read from channel 0 whichever side was chosen.
    const int channel = wav.channels > 1 ? channel_ : 0;
    channelSamples_.clear();
    for (std::size_t i = static_cast<std::size_t>(channel); i < wav.samples.size(); i += wav.channels)
        channelSamples_.push_back(wav.samples[i]);
    // Built at the file's own sample rate, so each [Run] starts with clean filters.
    BandFilterBank filters(wav.sampleRate);
    filters.process(channelSamples_);
    std::lock_guard lock(mutex_);
    // Published even when not running, since this runs only at [Run].
    meanSquares_ = filters.takeMeanSquares();
}

void BuiltInAnalyzer::onFrames(std::span<const float> interleaved, int channels) {
    int channel = 0;
    {
        std::lock_guard lock(mutex_);
        // A one-channel card reads channel 0 even when the right channel is chosen.
        channel = std::min(channel_, channels - 1);
    }
    for (std::size_t i = static_cast<std::size_t>(channel); i < interleaved.size(); i += channels)
        channelSamples_.push_back(interleaved[i]);
    // Ten blocks of 4800 frames make exactly one 48000-sample second.
    if (channelSamples_.size() < samplesPerMeasurement_) return;
    filters_->process(channelSamples_);
    channelSamples_.clear();
    const auto measured = filters_->takeMeanSquares();
    std::lock_guard lock(mutex_);
    // While stopped the filters still run but their result is dropped, so [Run] resumes with the
    // next whole second.
    if (running_) meanSquares_ = measured;
}

}  // namespace gt::analyzer
