#pragma once

#include <sys/types.h>

#include "support/temp_dir.h"

namespace gt::testing {

// A mosquitto broker of the test's own on loopback: a free port, its configuration and its
// persistence (sessions of subscribers that come back, retained messages) in a folder of its own,
// saved at every change so that even a broker that is killed keeps them.
// It can be stopped and started again on the same port, as a broker restart.
class LocalBroker {
public:
    LocalBroker();
    ~LocalBroker();
    LocalBroker(const LocalBroker&) = delete;
    LocalBroker& operator=(const LocalBroker&) = delete;

    int port() const { return port_; }
    // Both return once the broker accepts connections, or has ended; they throw if it will not.
    void start();
    void stop();
    // A broker that hangs and then dies: it takes what is sent to it without a word and ends
    // without closing its connections in order, so what it had not read is lost with it.
    void freeze();
    void killFrozen();

private:
    TempDir dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

}  // namespace gt::testing
