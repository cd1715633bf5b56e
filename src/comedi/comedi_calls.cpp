/*
 * Implements ComediCalls by passing each call to comedilib on the one device handle held in
 * device_, which open replaces and close releases.
 */
#include "comedi/comedi_calls.h"

#include <comedilib.h>

namespace gt {

namespace {

comedi_t* deviceOf(void* device) { return static_cast<comedi_t*>(device); }

}  // namespace

ComediLibraryCalls::ComediLibraryCalls() {
    // The program reports every failure itself; comedi is not to print them too.
    comedi_loglevel(0);
}

ComediLibraryCalls::~ComediLibraryCalls() { close(); }

bool ComediLibraryCalls::open(const std::string& device) {
    // Closing first means a second open does not leave the earlier handle open; after a failed
    // open, device_ is null.
    close();
    device_ = comedi_open(device.c_str());
    return device_ != nullptr;
}

void ComediLibraryCalls::close() {
    if (device_) comedi_close(deviceOf(device_));
    device_ = nullptr;
}

int ComediLibraryCalls::subdeviceType(unsigned subdevice) {
    return comedi_get_subdevice_type(deviceOf(device_), subdevice);
}

int ComediLibraryCalls::channelCount(unsigned subdevice) { return comedi_get_n_channels(deviceOf(device_), subdevice); }

bool ComediLibraryCalls::range(unsigned subdevice, unsigned channel, unsigned range, ComediRange& found) {
    const comedi_range* table = comedi_get_range(deviceOf(device_), subdevice, channel, range);
    if (!table) return false;
    // The flag is false for any unit other than volts, and ComediAcquisition refuses such a range
    // at connect.
    found = {table->min, table->max, table->unit == UNIT_volt};
    return true;
}

std::uint32_t ComediLibraryCalls::maxData(unsigned subdevice, unsigned channel) {
    return comedi_get_maxdata(deviceOf(device_), subdevice, channel);
}

bool ComediLibraryCalls::dataRead(unsigned subdevice, unsigned channel, unsigned range, std::uint32_t& data) {
    lsampl_t sample = 0;
    // Readings are referenced to ground. A negative return from comedi is the only failure, and
    // its reason is then available from lastError.
    const bool read = comedi_data_read(deviceOf(device_), subdevice, channel, range, AREF_GROUND, &sample) >= 0;
    data = sample;
    return read;
}

std::string ComediLibraryCalls::lastError() { return comedi_strerror(comedi_errno()); }

}  // namespace gt
