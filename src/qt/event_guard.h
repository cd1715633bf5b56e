#pragma once

#include <exception>

#include <QtGlobal>

namespace gt {

// Nothing may be thrown through Qt's event loop. Host::dispatch reports what a handler throws
// once the application has set onUnhandledError; this is the last stop when it has not.
template <class Action>
void runGuarded(Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        qCritical("Unhandled error: %s", error.what());
    }
}

}  // namespace gt
