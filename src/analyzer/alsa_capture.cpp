/*
 * Opens an ALSA capture device, then reads it on a worker thread in blocks of a tenth of a second
 * and passes each block to the handler given to start. open must succeed before start does
 * anything, and start is ignored while a capture runs. stop clears the running flag and joins the
 * thread. The destructor stops before it closes the device, so the thread is never left reading a
 * closed handle.
 */
#include "analyzer/alsa_capture.h"

#include <alsa/asoundlib.h>

#include <vector>

namespace gt::analyzer {

namespace {

constexpr unsigned latencyMicroseconds = 100000;
// 48000 / 10 gives 4800 frames per read, a tenth of a second.
constexpr snd_pcm_uframes_t framesPerBlock = AlsaCapture::sampleRate / 10;
// Twice the block's length, so a wait that runs out means the card has stalled rather than that a
// block is slow.
constexpr int waitMilliseconds = 200;

// The header keeps the handle as void* so that it need not include ALSA; this casts it back.
snd_pcm_t* handle(void* pcm) { return static_cast<snd_pcm_t*>(pcm); }

}  // namespace

AlsaCapture::~AlsaCapture() {
    stop();
    if (pcm_) snd_pcm_close(handle(pcm_));
}

bool AlsaCapture::open(const std::string& device, std::string& error) {
    snd_pcm_t* pcm = nullptr;
    if (int result = snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_CAPTURE, 0); result < 0) {
        error = "the sound card " + device + " cannot be opened for capture (" + snd_strerror(result) + ")";
        return false;
    }
    // Two channels are tried before one. The argument 1 lets ALSA resample when the card cannot
    // run at 48 kHz itself.
    for (int channels : {2, 1}) {
        if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_FLOAT_LE, SND_PCM_ACCESS_RW_INTERLEAVED, channels, sampleRate, 1,
                               latencyMicroseconds) == 0) {
            pcm_ = pcm;
            channels_ = channels;
            return true;
        }
    }
    error = "the sound card " + device + " does not capture at 48 kHz in one or two channels";
    // pcm_ stays null on this path, so the handle must be closed here or nothing closes it.
    snd_pcm_close(pcm);
    return false;
}

void AlsaCapture::start(FramesHandler onFrames) {
    if (!pcm_ || running_) return;
    onFrames_ = std::move(onFrames);
    running_ = true;
    // The thread uses this object's members, which is why the destructor joins it before anything
    // is freed.
    thread_ = std::thread([this] { run(); });
}

void AlsaCapture::stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
}

void AlsaCapture::run() {
    // Holds frames times channels floats: 9600 for a two-channel card.
    std::vector<float> block(framesPerBlock * static_cast<std::size_t>(channels_));
    while (running_) {
        // Waiting with a limit keeps stop() bounded even when the card delivers nothing.
        if (snd_pcm_wait(handle(pcm_), waitMilliseconds) == 0) continue;
        // readi counts frames, not samples, and may return fewer than asked.
        snd_pcm_sframes_t frames = snd_pcm_readi(handle(pcm_), block.data(), framesPerBlock);
        if (frames < 0) {
            // An overrun or a suspended card: recovered and read again; a card that has gone
            // ends the capture, and the levels stay where they were.
            if (snd_pcm_recover(handle(pcm_), static_cast<int>(frames), 1) < 0) break;
            continue;
        }
        onFrames_(std::span<const float>(block.data(), static_cast<std::size_t>(frames) * channels_), channels_);
    }
    // Cleared here too, so the flag also reads false when the loop ended by a failed recovery
    // rather than by stop().
    running_ = false;
}

}  // namespace gt::analyzer
