#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "analyzer/alsa_capture.h"
#include "analyzer/band_filter_bank.h"
#include "analyzer/band_levels.h"
#include "devices/analyzer_link.h"

namespace gt::analyzer {

// The analyzer built into the program for real rigs: it answers the conversation the program
// holds with its sound analyzer (the same commands, items and replies), measuring the
// microphone itself.
//
// Its input is the sound card (captured through ALSA at 48 kHz; the levels are the equivalent
// levels of the last whole second) or a WAV file (measured whole at [Run]: the levels are the
// file's equivalent levels; for tests and for checking a recording). "[Set Channel Left]" or
// "Right" picks the channel of a two-channel input.
//
// File names in commands are taken with "\" as a folder separator. "[Set Mic Compensation File
// NAME]" reads the microphone's response (form: readMicrophoneResponse), applied after "[Enable
// Mic Compensation]"; a missing file measures without it. "[File Open NAME]" takes the
// calibration offset (form: readCalibrationOffset) from the file of NAME's last part in the
// installation folder; without one the offset stays as it was (0 dB: levels relative to full
// scale). "[Set Octave 3]" is the only band width it has; "[Set Spectrum Weighting W]" and
// "[Set Wideband Weighting W]" take 0 flat, 1 A, 2 B, 3 C. "[Stop]" freezes the values until
// "[Run]". Anything else is refused.
class BuiltInAnalyzer : public AnalyzerLink {
public:
    // `input`: an ALSA capture device name, or a path ending in ".wav".
    BuiltInAnalyzer(std::string input, std::filesystem::path installDir);
    ~BuiltInAnalyzer() override;

    std::int32_t launch(const std::string& program, std::int32_t& task) override;
    std::int32_t openLink(const std::string& application, const std::string& topic, std::int32_t& link) override;
    std::int32_t execute(std::int32_t link, const std::string& command, double timeoutSeconds) override;
    std::int32_t setItem(std::int32_t link, const std::string& item) override;
    std::int32_t request(std::int32_t link, std::string& reply, double timeoutSeconds) override;
    void closeLink(std::int32_t link) override;

    // Why the input could not be opened, for the report of a failed start.
    std::string whyNotRunning() const override { return inputError_; }

private:
    bool startInput();
    bool inputIsWavFile() const;
    std::filesystem::path wavFilePath() const;
    void measureWavFile();
    void onFrames(std::span<const float> interleaved, int channels);
    std::int32_t run(const std::string& command);

    std::string input_;
    std::filesystem::path installDir_;
    std::string inputError_;
    bool started_ = false;
    std::map<std::int32_t, std::string> links_;  // link number -> its item
    std::int32_t nextLink_ = 1;

    std::mutex mutex_;  // guards what the capture thread shares with the program
    bool running_ = false;
    int channel_ = 0;
    std::optional<BandValues> meanSquares_;  // the latest measurement; none before the first
    std::unique_ptr<BandFilterBank> filters_;
    std::size_t samplesPerMeasurement_ = 0;
    std::vector<float> channelSamples_;

    bool compensationEnabled_ = false;
    std::optional<BandValues> microphoneResponse_;
    LevelSettings levels_;
    AlsaCapture capture_;
};

}  // namespace gt::analyzer
