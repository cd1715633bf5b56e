#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gt {

// How the Ethernet controller frames its answers: a command that returns data answers with
// its data lines, each ended by CR LF, then the prompt; a command without data answers with the
// prompt alone; a refused command answers "?" instead, and "TC1" then tells why. The prompt and
// the "?" close an answer only where a line begins, so a colon inside a text reply is data.
struct FramedReply {
    std::size_t length = 0;  // bytes of the answer, its closing character included
    bool refused = false;
    std::string data;  // everything before the closing character
};

constexpr char refusedMark = '?';

// The first complete answer at the start of `received`, or nothing while it is incomplete.
std::optional<FramedReply> frameReply(std::string_view received, char prompt);
// The same for an answer that arrives in pieces: the first `scanned` bytes are known to hold no
// end (an earlier call looked at them), and the call moves `scanned` past what it looked at, so
// every byte of a long answer is looked at once however it is split.
std::optional<FramedReply> frameReply(std::string_view received, char prompt, std::size_t& scanned);

}  // namespace gt
