/*
 * Finds the end of the controller's first answer in the bytes received, resuming after the bytes
 * an earlier call searched.
 */
#include "net/controller_reply.h"

namespace gt {

std::optional<FramedReply> frameReply(std::string_view received, char prompt) {
    std::size_t scanned = 0;
    return frameReply(received, prompt, scanned);
}

std::optional<FramedReply> frameReply(std::string_view received, char prompt, std::size_t& scanned) {
    for (std::size_t i = scanned; i < received.size(); ++i) {
        // E.g. "12\r\n:" with prompt ':' ends at index 4, giving length 5 and data "12\r\n".
        const bool lineStart = i == 0 || received[i - 1] == '\n';
        const char c = received[i];
        if (lineStart && (c == prompt || c == refusedMark))
            return FramedReply{i + 1, c == refusedMark, std::string(received.substr(0, i))};
    }
    scanned = received.size();
    return std::nullopt;
}

}  // namespace gt
