/*
 * Parses a controller address into host and port, throwing an address ControllerError for an empty
 * address, an unclosed or empty bracket, text after the bracket that is not a colon and port, an
 * empty host, or a bad port.
 */
#include "net/controller_address.h"

#include <algorithm>
#include <cctype>

#include "core/errors.h"
#include "core/trimmed_text.h"

namespace gt {

namespace {

ControllerError addressError(const std::string& what) {
    return ControllerError(ControllerError::Failure::address, controllerAddressTitle, what);
}

int parsePort(const std::string& text, const std::string& address) {
    // At most five digits keeps stoi from overflowing; "70000" passes this check and the range
    // check then refuses it, as does an empty text, which gives 0.
    const bool digits = !text.empty() && text.size() <= 5 &&
                        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    const int port = digits ? std::stoi(text) : 0;
    if (port < 1 || port > 65535) throw addressError("Invalid port in the controller address \"" + address + "\"");
    return port;
}

}  // namespace

ControllerAddress parseControllerAddress(const std::string& address) {
    const std::string text = trimmedText(address);
    if (text.empty()) throw addressError("No controller address given");
    ControllerAddress result;
    if (text.front() == '[') {
        const auto close = text.find(']');
        // close == 1 is "[]", which has an empty host.
        if (close == std::string::npos || close == 1)
            throw addressError("Invalid controller address \"" + address + "\"");
        result.host = text.substr(1, close - 1);
        const std::string rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') throw addressError("Invalid controller address \"" + address + "\"");
            result.port = parsePort(rest.substr(1), address);
        }
        return result;
    }
    const auto colon = text.find(':');
    // Two colons or more can only be a bare IPv6 address, which keeps the default port: "::1"
    // gives host "::1" and port 23.
    if (colon != std::string::npos && text.find(':', colon + 1) != std::string::npos) {
        result.host = text;  // a bare IPv6 address
        return result;
    }
    // With no colon, substr takes the whole text; ":80" leaves an empty host, which is refused
    // below.
    result.host = text.substr(0, colon);
    if (result.host.empty()) throw addressError("Invalid controller address \"" + address + "\"");
    if (colon != std::string::npos) result.port = parsePort(text.substr(colon + 1), address);
    return result;
}

}  // namespace gt
