#pragma once

#include <string>

#include "core/tester.h"

namespace gt {

// Something the test's event log keeps: a phase change, a message shown, a stop, an operator's
// action, a fault. `kind` is one word (phase, message, answer, stop, operator, note, fault,
// safe-stop, test); `text` is what the operator was shown or did. Nothing happens when no log
// has been hooked in.
inline void reportEvent(Tester& tester, const std::string& kind, const std::string& text) {
    if (tester.eventHook) tester.eventHook(tester, kind, text);
}

}  // namespace gt
