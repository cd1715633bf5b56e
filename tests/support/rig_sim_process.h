#pragma once

#include <sys/types.h>

#include <string>

namespace gt::testing {

// gear-rig-sim (the binary given) on a free loopback port, killed when the object goes away.
class RigSimProcess {
public:
    explicit RigSimProcess(const char* binary);
    ~RigSimProcess() { stop(); }
    RigSimProcess(const RigSimProcess&) = delete;
    RigSimProcess& operator=(const RigSimProcess&) = delete;

    // "127.0.0.1:PORT" as the program said; empty when it did not start.
    const std::string& address() const { return address_; }
    void stop();

private:
    pid_t pid_ = -1;
    std::string address_;
};

}  // namespace gt::testing
