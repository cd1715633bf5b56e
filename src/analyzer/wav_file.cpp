/*
 * Reads a whole RIFF WAVE file into memory, up to a size limit, and walks its chunks. The "fmt "
 * chunk supplies the format, bit depth, channels and rate, which are checked when the first "data"
 * chunk is reached; that chunk's samples become floats in full-scale units, and reading stops
 * there. A "fmt " chunk therefore has to come before "data". Every failure goes through
 * notReadable as a runtime_error naming the path.
 */
#include "analyzer/wav_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace gt::analyzer {

namespace {

constexpr std::uint16_t integerFormat = 1;
constexpr std::uint16_t floatFormat = 3;
constexpr std::uint16_t extensibleFormat = 0xFFFE;

// Builds a little-endian unsigned value from `count` bytes, starting with the last byte so that it
// ends up highest; for example, bytes 0x34 0x12 give 0x1234.
std::uint32_t little(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

[[noreturn]] void notReadable(const std::filesystem::path& path, const std::string& why) {
    throw std::runtime_error(path.string() + " is not a WAV file the analyzer can read: " + why);
}

float sampleAt(const unsigned char* p, std::uint16_t format, int bits) {
    if (format == floatFormat) {
        float value = 0;
        std::memcpy(&value, p, sizeof value);
        return value;
    }
    // An integer sample is shifted up so its sign bit lands on bit 31, then divided by 2^31: a
    // 24-bit 0x800000 becomes 0x80000000, which is -2147483648 and gives -1.0.
    const std::uint32_t raw = little(p, bits / 8);
    const int shift = 32 - bits;
    const auto value = static_cast<std::int32_t>(raw << shift);  // sign from the top bit
    return static_cast<float>(value / 2147483648.0);
}

}  // namespace

WavSignal readWavFile(const std::filesystem::path& path) {
    // A device or a pipe (a name linked to /dev/zero, a FIFO) would be read without end, and a
    // file of hours would hold the window while it is read: neither is a recording to analyse.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        notReadable(path, "it is no plain file (a device or a pipe would be read without end)");
    std::ifstream in(path, std::ios::binary);
    if (!in) notReadable(path, "it cannot be opened");
    // One byte more than the limit is requested, so a file of exactly the limit is read in full
    // while any larger file shows up as a count above it.
    std::vector<unsigned char> bytes(wavFileLimitBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > wavFileLimitBytes)
        notReadable(path, "it is larger than " + std::to_string(wavFileLimitBytes / (1024 * 1024)) +
                              " MB, the most the analyzer reads of a recording");
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        notReadable(path, "no RIFF WAVE header");

    WavSignal signal;
    std::uint16_t format = 0;
    int bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = little(chunk + 4, 4);
        const std::size_t body = at + 8;
        // A data chunk whose size runs past the end is still taken for the samples that are there;
        // any other chunk that overruns is refused.
        if (body + size > bytes.size() && std::memcmp(chunk, "data", 4) != 0)
            notReadable(path, "a chunk runs past the end");
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            format = static_cast<std::uint16_t>(little(chunk + 8, 2));
            signal.channels = static_cast<int>(little(chunk + 10, 2));
            signal.sampleRate = little(chunk + 12, 4);
            bits = static_cast<int>(little(chunk + 22, 2));
            // In the extensible format, the real format code is the first two bytes of the
            // sub-format, 24 bytes into the chunk body.
            if (format == extensibleFormat && size >= 26) format = static_cast<std::uint16_t>(little(chunk + 32, 2));
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (format != integerFormat && format != floatFormat)
                notReadable(path, "its samples are neither integer nor float");
            if ((format == integerFormat && bits != 16 && bits != 24 && bits != 32) ||
                (format == floatFormat && bits != 32))
                notReadable(path, std::to_string(bits) + "-bit samples");
            if (signal.channels < 1) notReadable(path, "no channels");
            const std::size_t width = static_cast<std::size_t>(bits / 8);
            const std::size_t available = std::min(size, bytes.size() - body);  // a recording cut short
            // A trailing partial sample is dropped by this division.
            const std::size_t count = available / width;
            signal.samples.resize(count);
            for (std::size_t i = 0; i < count; ++i)
                signal.samples[i] = sampleAt(&bytes[body + i * width], format, bits);
            return signal;
        }
        // Chunks are padded to an even length, so an odd size skips one extra byte.
        at = body + size + (size & 1);
    }
    notReadable(path, "no data chunk");
}

}  // namespace gt::analyzer
