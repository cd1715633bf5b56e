/*
 * Serves the digital I/O library calls from a comedi digital subdevice. board opens
 * /dev/comedi(n-1) on first use and caches the result, success or not, in boards_. Each port call
 * then maps the port number to a block of lines with linesOf and configures, writes or reads those
 * lines. Failures return a result code, and comedi's text for the latest one is kept in
 * lastFailure_ for errorText.
 */
#include "comedi/comedi_digital_io.h"

#include <comedilib.h>

namespace gt {

namespace {

using namespace digitalIoPort;

constexpr unsigned portLines = 24;

struct PortLines {
    unsigned first;
    unsigned count;
};

// The lines of a port on the subdevice; none for a port number the board does not have.
bool linesOf(std::int32_t port, PortLines& lines) {
    switch (port) {
        case firstPortA: lines = {0, 8}; return true;
        case firstPortB: lines = {8, 8}; return true;
        case firstPortCLow: lines = {16, 4}; return true;
        case firstPortCHigh: lines = {20, 4}; return true;
        default: return false;
    }
}

comedi_t* device(const void* handle) { return static_cast<comedi_t*>(const_cast<void*>(handle)); }

}  // namespace

ComediDigitalIo::ComediDigitalIo() {
    // The program reports every failure to the operator itself; comedi is not to print them too.
    comedi_loglevel(0);
}

ComediDigitalIo::~ComediDigitalIo() {
    for (auto& [number, open] : boards_)
        if (open.device) comedi_close(device(open.device));
}

// Revision and error-handling settings have no effect here; both calls succeed whatever they are
// given.
std::int32_t ComediDigitalIo::declareRevision(float) { return digitalIoResult::ok; }

std::int32_t ComediDigitalIo::errHandling(std::int32_t, std::int32_t) { return digitalIoResult::ok; }

const ComediDigitalIo::OpenBoard* ComediDigitalIo::board(std::int32_t number) {
    if (auto found = boards_.find(number); found != boards_.end())
        return found->second.device ? &found->second : nullptr;
    OpenBoard open;
    // Board numbers below 1 have no device path: an empty entry is stored and lastFailure_ is left
    // as it was.
    if (number >= 1) {
        const std::string path = "/dev/comedi" + std::to_string(number - 1);
        if (comedi_t* opened = comedi_open(path.c_str())) {
            const int subdevice = comedi_find_subdevice_by_type(opened, COMEDI_SUBD_DIO, 0);
            if (subdevice >= 0 && comedi_get_n_channels(opened, static_cast<unsigned>(subdevice)) >= int(portLines)) {
                open = {opened, static_cast<unsigned>(subdevice)};
            } else {
                lastFailure_ = path + " has no digital I/O subdevice of " + std::to_string(portLines) + " lines";
                comedi_close(opened);
            }
        } else {
            lastFailure_ = path + ": " + comedi_strerror(comedi_errno());
        }
    }
    // A board that cannot be used is not tried again: every later call fails the same way.
    auto& kept = boards_[number] = open;
    // The pointer is into a std::map node, which does not move when other boards are added later.
    return kept.device ? &kept : nullptr;
}

std::int32_t ComediDigitalIo::dConfigPort(std::int32_t number, std::int32_t port, std::int32_t direction) {
    const OpenBoard* open = board(number);
    if (!open) return digitalIoResult::noBoard;
    PortLines lines{};
    if (!linesOf(port, lines)) return digitalIoResult::badPort;
    if (direction != input && direction != output) return digitalIoResult::badDirection;
    // Each line of the port gets the same direction, one comedi call per line; a failure part way
    // leaves the earlier lines already switched.
    for (unsigned line = lines.first; line < lines.first + lines.count; ++line) {
        if (comedi_dio_config(device(open->device), open->subdevice, line,
                              direction == output ? COMEDI_OUTPUT : COMEDI_INPUT) < 0) {
            lastFailure_ = comedi_strerror(comedi_errno());
            return digitalIoResult::boardFault;
        }
    }
    return digitalIoResult::ok;
}

std::int32_t ComediDigitalIo::dOut(std::int32_t number, std::int32_t port, std::int32_t value) {
    const OpenBoard* open = board(number);
    if (!open) return digitalIoResult::noBoard;
    PortLines lines{};
    if (!linesOf(port, lines)) return digitalIoResult::badPort;
    // For 8 lines the mask is 0xFF and values above 255 are refused. Port B writes with mask
    // 0xFF00, so value 0x5A becomes bits 0x5A00 and the other ports' lines keep their state.
    const unsigned mask = (1u << lines.count) - 1;
    if (value < 0 || static_cast<unsigned>(value) > mask) return digitalIoResult::badValue;
    unsigned bits = static_cast<unsigned>(value) << lines.first;
    if (comedi_dio_bitfield2(device(open->device), open->subdevice, mask << lines.first, &bits, 0) < 0) {
        lastFailure_ = comedi_strerror(comedi_errno());
        return digitalIoResult::boardFault;
    }
    return digitalIoResult::ok;
}

std::int32_t ComediDigitalIo::dIn(std::int32_t number, std::int32_t port, std::uint16_t& value) {
    // Cleared first, so value reads 0 on every failure return.
    value = 0;
    const OpenBoard* open = board(number);
    if (!open) return digitalIoResult::noBoard;
    PortLines lines{};
    if (!linesOf(port, lines)) return digitalIoResult::badPort;
    unsigned bits = 0;
    if (comedi_dio_bitfield2(device(open->device), open->subdevice, 0, &bits, 0) < 0) {
        lastFailure_ = comedi_strerror(comedi_errno());
        return digitalIoResult::boardFault;
    }
    value = static_cast<std::uint16_t>((bits >> lines.first) & ((1u << lines.count) - 1));
    return digitalIoResult::ok;
}

std::string ComediDigitalIo::errorText(std::int32_t code) {
    std::string text = digitalIoErrorText(code);
    // Only board failures carry comedi's words; the port, direction and value codes come from this
    // class's own checks.
    if ((code == digitalIoResult::noBoard || code == digitalIoResult::boardFault) && !lastFailure_.empty())
        text += " (" + lastFailure_ + ")";
    return text;
}

}  // namespace gt
