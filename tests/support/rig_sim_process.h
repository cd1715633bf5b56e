#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace gt::testing {

// gear-rig-sim (the binary given) on a free loopback port, with more arguments after "--port 0",
// stopped when the test ends. Its standard input and output stay open to the test; every read waits at most 5 s.
class RigSimProcess {
public:
    explicit RigSimProcess(const char* binary, const std::vector<std::string>& arguments = {});
    ~RigSimProcess();
    RigSimProcess(const RigSimProcess&) = delete;
    RigSimProcess& operator=(const RigSimProcess&) = delete;

    const std::string& address() const { return address_; }  // the controller's, empty if none was named
    int controlPort() const { return controlPort_; }         // -1 without --control-port
    int modbusPort() const { return modbusPort_; }           // -1 without --modbus-port
    std::string readLine();                                  // from its standard output; empty at the end
    void writeLine(const std::string& line);                 // to its standard input
    void stop();

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffered_;
    std::string address_;
    int controlPort_ = -1;
    int modbusPort_ = -1;
};

// Lines to a loopback port and the answers back, each read waiting at most 5 s.
class LineClient {
public:
    explicit LineClient(int port);
    ~LineClient();
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    // Sends `line` and returns the answer's lines up to and with the one that starts with "ok"
    // or "error:" (gear-rig-sim's control answers).
    std::vector<std::string> ask(const std::string& line);

private:
    int socket_ = -1;
    std::string buffered_;
};

// Reads one line from `fd` into `line`, keeping what follows in `buffered`; false at the end or
// after 5 s without one.
bool readLineFrom(int fd, std::string& buffered, std::string& line);

}  // namespace gt::testing
