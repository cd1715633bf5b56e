/*
 * Runs gear-rig-sim as a child process wired to two pipes, and talks line by line to it and to its
 * TCP ports. The constructor forks and execs the binary with "--port 0", then reads its start-up
 * lines from standard output to learn the ports it chose. readLineFrom is the shared line reader,
 * for the pipe and for LineClient's socket. stop kills and reaps the child, and the destructor
 * stops it before closing the pipes.
 */
#include "support/rig_sim_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace gt::testing {

bool readLineFrom(int fd, std::string& buffered, std::string& line) {
    for (;;) {
        // A line already buffered is returned before any wait, so lines that arrive together in
        // one read are handed out one per call.
        if (auto end = buffered.find('\n'); end != std::string::npos) {
            line = buffered.substr(0, end);
            buffered.erase(0, end + 1);
            return true;
        }
        pollfd watched{fd, POLLIN, 0};
        // Zero means the 5 s timeout passed and negative means an error; both end the read with
        // false.
        if (::poll(&watched, 1, 5000) <= 0) return false;
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffered.append(chunk, static_cast<std::size_t>(n));
    }
}

RigSimProcess::RigSimProcess(const char* binary, const std::vector<std::string>& arguments) {
    int in[2], out[2];
    // On failure pid_, in_ and out_ stay -1, and the address and ports stay empty or -1.
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    std::vector<std::string> words{binary, "--port", "0"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::close(in[1]);
        ::close(out[0]);
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(binary, argv.data());
        // Reached only if execv fails; _exit leaves without running the destructors copied from
        // the parent.
        _exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
    // "gear-rig-sim listening on 127.0.0.1:PORT", then "gear-rig-sim control on 127.0.0.1:PORT"
    auto portOf = [](const std::string& line) { return std::stoi(line.substr(line.rfind(':') + 1)); };
    // The first line must announce the listening port; any other line, or none within 5 s, leaves
    // address_ empty.
    if (auto line = readLine(); line.rfind("gear-rig-sim listening on ", 0) == 0)
        address_ = "127.0.0.1:" + std::to_string(portOf(line));
    // The i + 1 bound counts a flag only when a value follows it; the control line is read before
    // the Modbus one.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "--control-port")
            if (auto line = readLine(); line.rfind("gear-rig-sim control on ", 0) == 0) controlPort_ = portOf(line);
    // then "gear-rig-sim Modbus on 127.0.0.1:PORT"
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "--modbus-port")
            if (auto line = readLine(); line.rfind("gear-rig-sim Modbus on ", 0) == 0) modbusPort_ = portOf(line);
}

RigSimProcess::~RigSimProcess() {
    stop();
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
}

std::string RigSimProcess::readLine() {
    std::string line;
    return readLineFrom(out_, buffered_, line) ? line : std::string();
}

void RigSimProcess::writeLine(const std::string& line) {
    const std::string text = line + "\n";
    [[maybe_unused]] const auto written = ::write(in_, text.data(), text.size());
}

void RigSimProcess::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Reset so that a second stop, such as the destructor's after an explicit one, does nothing.
    pid_ = -1;
}

LineClient::LineClient(int port) {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // When the connection is refused, socket_ is -1, and ask then fails at send and returns an
    // empty answer.
    if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket_);
        socket_ = -1;
    }
}

LineClient::~LineClient() {
    if (socket_ >= 0) ::close(socket_);
}

std::vector<std::string> LineClient::ask(const std::string& line) {
    const std::string text = line + "\n";
    std::vector<std::string> answer;
    if (::send(socket_, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size())) return answer;
    for (std::string reply; readLineFrom(socket_, buffered_, reply);) {
        answer.push_back(reply);
        // Stops after the control answer's last line; a timeout or a closed socket ends the loop
        // sooner, with the lines read so far.
        if (reply.rfind("ok", 0) == 0 || reply.rfind("error:", 0) == 0) break;
    }
    return answer;
}

}  // namespace gt::testing
