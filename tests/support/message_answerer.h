#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/tester.h"

namespace gt::testing {

// What a message window or plain message box said.
struct ShownMessage {
    std::string title;
    std::string text;
    bool operator==(const ShownMessage&) const = default;
};

// Answers the message window and every plain message box as soon as they show, as an operator
// would: with the first button shown of Ok, Yes, No, Cancel, Retry (Cancel before Retry: retrying
// a device that stays missing would never end). Keeps what each showing
// said, in order, for as long as the caller holds the result.
// `buttons` names, for a message window of a given title, the buttons to click at its showings in
// turn ("yes", "no", "cancel", ...); a title without buttons left is answered as above.
std::shared_ptr<const std::vector<ShownMessage>> answerEveryMessage(
    Tester& tester, std::map<std::string, std::deque<std::string>> buttons = {});

std::vector<std::string> textsOf(const std::vector<ShownMessage>& messages);

}  // namespace gt::testing
