/*
 * Reads the acquisition map's analog inputs from a comedi board through a ComediCalls object.
 * connect opens the device once and checks each mapped input against the board, caching that
 * input's range and top raw value in conversions_. readInputs connects when needed and turns each
 * raw sample into the driver's value. disconnect and the destructor close the device only when
 * connect had succeeded.
 */
#include "comedi/comedi_acquisition.h"

#include <comedilib.h>

namespace gt {

ComediAcquisition::ComediAcquisition(AcquisitionMap map, ScanClock clock, std::unique_ptr<ComediCalls> calls)
    : ScannedAcquisition(std::move(map), std::move(clock)), calls_(std::move(calls)) {}

ComediAcquisition::~ComediAcquisition() { disconnect(); }

// `why` must arrive empty: after each input's checks, any text in it counts as a failure. The
// device is then closed and open_ stays false, so the next read tries to connect again.
bool ComediAcquisition::connect(std::string& why) {
    if (open_) return true;
    if (!calls_->open(map().device)) {
        why = calls_->lastError();
        return false;
    }
    for (int i = 0; i < mappedInputCount; ++i) {
        const auto& input = map().inputs[static_cast<std::size_t>(i)];
        if (!input.mapped()) continue;
        const std::string where = std::string(mappedInputNames[i]) + " (line " + std::to_string(input.line) +
                                  ", subdevice " + std::to_string(input.subdevice) + " channel " +
                                  std::to_string(input.channel) + ")";
        auto& conversion = conversions_[static_cast<std::size_t>(i)];
        // The checks run in order and only the first failing one writes `why`. maxData is stored
        // by this test, and 0 counts as a failure because readInputs divides by it.
        if (calls_->subdeviceType(input.subdevice) != COMEDI_SUBD_AI)
            why = where + ": the subdevice is not an analog input";
        else if (calls_->channelCount(input.subdevice) <= static_cast<int>(input.channel))
            why = where + ": the subdevice has no such channel";
        else if (!calls_->range(input.subdevice, input.channel, input.range, conversion.range))
            why = where + ": no range " + std::to_string(input.range) + " (" + calls_->lastError() + ")";
        else if (!conversion.range.volts || !(conversion.range.max > conversion.range.min))
            why = where + ": range " + std::to_string(input.range) + " is not a range of volts";
        else if ((conversion.maxData = calls_->maxData(input.subdevice, input.channel)) == 0)
            why = where + ": " + calls_->lastError();
        if (!why.empty()) {
            calls_->close();
            return false;
        }
    }
    open_ = true;
    return true;
}

void ComediAcquisition::disconnect() {
    if (open_) calls_->close();
    open_ = false;
}

bool ComediAcquisition::readInputs(std::span<const int> inputs, std::span<float> values, std::string& why) {
    if (!connect(why)) return false;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const auto& input = map().inputs[static_cast<std::size_t>(inputs[i])];
        const auto& conversion = conversions_[static_cast<std::size_t>(inputs[i])];
        std::uint32_t data = 0;
        if (!calls_->dataRead(input.subdevice, input.channel, input.range, data)) {
            why = std::string(mappedInputNames[inputs[i]]) + ": " + calls_->lastError();
            return false;
        }
        // Raw data scales linearly across the range. With -10 to 10 V and maxData 65535, data
        // 49151 gives about 5.0 V; with scale 2 and offset 1, the value is then about 11.
        const double volts = conversion.range.min + (conversion.range.max - conversion.range.min) *
                                                        static_cast<double>(data) / conversion.maxData;
        values[i] = static_cast<float>(input.offset + input.scale * volts);
    }
    return true;
}

}  // namespace gt
