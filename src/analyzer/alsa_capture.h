#pragma once

#include <atomic>
#include <functional>
#include <span>
#include <string>
#include <thread>

namespace gt::analyzer {

// Captures the sound card through ALSA on a thread of its own, at 48 kHz in float samples, and
// hands every block of interleaved frames to `onFrames` on that thread.
class AlsaCapture {
public:
    using FramesHandler = std::function<void(std::span<const float> interleaved, int channels)>;

    ~AlsaCapture();

    // Opens the capture device ("default", "hw:1,0", ...) with two channels, or one when the
    // card has only one; false with `error` set when it cannot.
    bool open(const std::string& device, std::string& error);
    void start(FramesHandler onFrames);
    // Ends the capture; returns within a fifth of a second.
    void stop();
    bool isOpen() const { return pcm_ != nullptr; }

    static constexpr unsigned sampleRate = 48000;

private:
    void run();

    void* pcm_ = nullptr;  // snd_pcm_t, kept out of this header
    int channels_ = 0;
    FramesHandler onFrames_;
    std::atomic<bool> running_ = false;
    std::thread thread_;
};

}  // namespace gt::analyzer
