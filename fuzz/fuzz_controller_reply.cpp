// What arrives from an Ethernet controller, framed; and controller addresses as ethernet.yes
// gives them.
#include "core/errors.h"
#include "core/trimmed_text.h"
#include "fuzz_input.h"
#include "net/controller_address.h"
#include "net/controller_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gt;
    const auto text = fuzz::inputText(data, size);
    // When a reply is framed, its length may not exceed the bytes that arrived, and its data must
    // stop before the closing character, so the data is strictly shorter than the length.
    if (const auto reply = frameReply(text, ':')) {
        fuzz::require(reply->length >= 1 && reply->length <= text.size(), "a reply longer than what arrived");
        fuzz::require(reply->data.size() < reply->length, "reply data beyond its closing character");
    }
    const std::string trimmed = trimmedText(text);
    fuzz::require(trimmed.size() <= text.size(), "trimming made the reply longer");
    // Only a ControllerError is an accepted refusal; any other exception escapes and is a finding.
    // An address that parses needs a host and a port from 1 to 65535.
    try {
        const ControllerAddress address = parseControllerAddress(std::string(text));
        fuzz::require(!address.host.empty(), "an address without a host");
        fuzz::require(address.port >= 1 && address.port <= 65535, "a port out of range");
    } catch (const ControllerError&) {
    }
    return 0;
}
