#pragma once

#include <map>
#include <string>
#include <vector>

#include "comedi/comedi_calls.h"

namespace gt::testing {

// A DAQ board where there is none: subdevice 0 an analog input of 8 channels with comedi's
// usual ranges (0: -10 to 10 V, 1: -5 to 5 V, 2: 4 to 20 mA) and 16-bit samples; subdevice 1
// a digital I/O. Each channel reads the sample set for it (mid-scale unless set).
class PlayedBoard : public ComediCalls {
public:
    void setSample(unsigned channel, std::uint32_t data) { samples_[channel] = data; }
    void failReads(bool fail) { failReads_ = fail; }

    bool open(const std::string& device) override { return device == "/dev/comedi0"; }
    void close() override {}
    int subdeviceType(unsigned subdevice) override;
    int channelCount(unsigned subdevice) override { return subdevice == 0 ? 8 : 24; }
    bool range(unsigned subdevice, unsigned channel, unsigned range, ComediRange& found) override;
    std::uint32_t maxData(unsigned, unsigned) override { return 65535; }
    bool dataRead(unsigned subdevice, unsigned channel, unsigned range, std::uint32_t& data) override;
    std::string lastError() override { return failReads_ ? "Input/output error" : "No such device"; }

private:
    std::map<unsigned, std::uint32_t> samples_;
    bool failReads_ = false;
};

// Passes every call on to another board and keeps one line per call, "call arguments ->
// result", so a test can compare the calls, their arguments and their order with a transcript.
class RecordingComediCalls : public ComediCalls {
public:
    explicit RecordingComediCalls(ComediCalls& inner) : inner_(inner) {}

    // One line per call; a run of the same block of lines repeated is written once, with the
    // number of times it came.
    std::string transcript() const;
    void clear() { calls_.clear(); }

    bool open(const std::string& device) override;
    void close() override;
    int subdeviceType(unsigned subdevice) override;
    int channelCount(unsigned subdevice) override;
    bool range(unsigned subdevice, unsigned channel, unsigned range, ComediRange& found) override;
    std::uint32_t maxData(unsigned subdevice, unsigned channel) override;
    bool dataRead(unsigned subdevice, unsigned channel, unsigned range, std::uint32_t& data) override;
    std::string lastError() override { return inner_.lastError(); }

private:
    ComediCalls& inner_;
    std::vector<std::string> calls_;
};

}  // namespace gt::testing
