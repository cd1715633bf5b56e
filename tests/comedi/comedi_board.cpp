/*
 * Stands in for a comedi board in tests and records the calls made to one. PlayedBoard answers
 * from fixed tables: two subdevices, three ranges, 16-bit samples, plus any per-channel samples
 * and a read-failure switch that a test sets. RecordingComediCalls forwards each call to the board
 * it wraps and appends one line to `calls_` once the result is known. A test hands the recorder to
 * the driver, uses clear() to start a new stretch, and reads transcript(), which folds repeated
 * blocks of lines.
 */
#include "comedi/comedi_board.h"

#include <comedilib.h>

#include <algorithm>
#include <cstdio>

namespace gt::testing {

int PlayedBoard::subdeviceType(unsigned subdevice) {
    // Subdevices other than 0 and 1 give -1, which is not one of comedi's subdevice types.
    return subdevice == 0 ? COMEDI_SUBD_AI : subdevice == 1 ? COMEDI_SUBD_DIO : -1;
}

bool PlayedBoard::range(unsigned subdevice, unsigned, unsigned range, ComediRange& found) {
    // The channel is ignored. A range above 2 returns false and leaves `found` unchanged.
    if (subdevice != 0 || range > 2) return false;
    // The third range is flagged as not volts, so a map that asks for range 2 is refused at open.
    const ComediRange table[] = {{-10, 10, true}, {-5, 5, true}, {0.004, 0.020, false}};
    found = table[range];
    return true;
}

bool PlayedBoard::dataRead(unsigned subdevice, unsigned channel, unsigned, std::uint32_t& data) {
    // The failure switch is checked first, so even a valid channel fails while it is on;
    // lastError() then reports an I/O error.
    if (failReads_ || subdevice != 0 || channel >= 8) return false;
    const auto found = samples_.find(channel);
    // An unset channel reads mid-scale. On range 0, 32768 of 0..65535 across -10 to 10 V is about
    // 10/65535 V, the value the acquisition test expects for channel 1.
    data = found == samples_.end() ? 32768 : found->second;
    return true;
}

bool RecordingComediCalls::open(const std::string& device) {
    const bool opened = inner_.open(device);
    // The line is written after the inner call so it can carry that call's result.
    calls_.push_back("comedi_open " + device + " -> " + (opened ? "ok" : "fails"));
    return opened;
}

void RecordingComediCalls::close() {
    inner_.close();
    calls_.push_back("comedi_close");
}

int RecordingComediCalls::subdeviceType(unsigned subdevice) {
    const int type = inner_.subdeviceType(subdevice);
    calls_.push_back("comedi_get_subdevice_type " + std::to_string(subdevice) + " -> " + std::to_string(type));
    return type;
}

int RecordingComediCalls::channelCount(unsigned subdevice) {
    const int count = inner_.channelCount(subdevice);
    calls_.push_back("comedi_get_n_channels " + std::to_string(subdevice) + " -> " + std::to_string(count));
    return count;
}

bool RecordingComediCalls::range(unsigned subdevice, unsigned channel, unsigned range, ComediRange& found) {
    const bool there = inner_.range(subdevice, channel, range, found);
    char text[160];
    // A range that is not found shows as "none"; one that is found shows as, for example, "0.004
    // to 0.02 other".
    std::snprintf(text, sizeof text, "comedi_get_range %u %u %u -> ", subdevice, channel, range);
    char result[60] = "none";
    if (there) std::snprintf(result, sizeof result, "%g to %g %s", found.min, found.max, found.volts ? "V" : "other");
    calls_.push_back(std::string(text) + result);
    return there;
}

std::uint32_t RecordingComediCalls::maxData(unsigned subdevice, unsigned channel) {
    const std::uint32_t max = inner_.maxData(subdevice, channel);
    calls_.push_back("comedi_get_maxdata " + std::to_string(subdevice) + " " + std::to_string(channel) + " -> " +
                     std::to_string(max));
    return max;
}

bool RecordingComediCalls::dataRead(unsigned subdevice, unsigned channel, unsigned range, std::uint32_t& data) {
    const bool read = inner_.dataRead(subdevice, channel, range, data);
    // The inner call takes no reference, so AREF_GROUND is fixed text. A failed read logs "fails"
    // in place of the data.
    calls_.push_back("comedi_data_read " + std::to_string(subdevice) + " " + std::to_string(channel) + " " +
                     std::to_string(range) + " AREF_GROUND -> " + (read ? std::to_string(data) : "fails"));
    return read;
}

// Starting at `at`, picks the block of 1 to 8 lines whose back-to-back repeats cover the most
// lines. It writes that block once, indented under "(n times)", and then moves past every repeat.
// For A B A B A B C, size 2 repeats 3 times (6 lines), giving "(3 times)", "  A", "  B", then "C".
std::string RecordingComediCalls::transcript() const {
    std::string text;
    std::size_t at = 0;
    while (at < calls_.size()) {
        // The longest block (of up to 8 lines) that repeats right after itself.
        std::size_t bestSize = 1;
        std::size_t bestTimes = 1;
        for (std::size_t size = 1; size <= 8 && at + size <= calls_.size(); ++size) {
            std::size_t times = 1;
            // The bounds test comes first, so the comparison never runs past the end of `calls_`.
            while (at + (times + 1) * size <= calls_.size() &&
                   std::equal(calls_.begin() + static_cast<std::ptrdiff_t>(at),
                              calls_.begin() + static_cast<std::ptrdiff_t>(at + size),
                              calls_.begin() + static_cast<std::ptrdiff_t>(at + times * size)))
                ++times;
            // The strict > keeps the smaller block on a tie. For A A A A, size 1 four times and
            // size 2 twice both cover 4 lines, so size 1 is kept.
            if (times > 1 && times * size > bestTimes * bestSize) {
                bestSize = size;
                bestTimes = times;
            }
        }
        if (bestTimes > 1) text += "(" + std::to_string(bestTimes) + " times)\n";
        for (std::size_t i = 0; i < bestSize; ++i) text += (bestTimes > 1 ? "  " : "") + calls_[at + i] + "\n";
        // This always advances by at least one line, so the loop ends.
        at += bestSize * bestTimes;
    }
    return text;
}

}  // namespace gt::testing
