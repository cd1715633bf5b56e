// Command round trips to the simulated controller served on loopback: through our TCP client
// (framing, refusal handling, time-outs) and through the least a client can do (write the
// command, read in bulk until the prompt has come). The ratio shows what the client's care
// costs per command.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

#include "net/tcp_controller_connection.h"
#include "sim/controller/controller_interpreter.h"
#include "sim/controller/rig_server.h"

namespace {

struct ServedRig {
    ServedRig() { server.start(); }
    gt::sim::SimulatedRig rig;
    gt::sim::ControllerInterpreter controller{rig};
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    gt::sim::RigServer server{
        controller, [this] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }};
    std::string address() const { return "127.0.0.1:" + std::to_string(server.port()); }
};

ServedRig& servedRig() {
    static ServedRig rig;
    return rig;
}

// The minimal client: one blocking socket, the command out, whatever has arrived read at once
// until the prompt is among it. The server answers one command at a time, so nothing after the
// prompt belongs to a later reply.
class RawClient {
public:
    explicit RawClient(int port) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0)
            throw std::runtime_error("cannot connect");
        const int one = 1;
        ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~RawClient() { ::close(socket_); }
    std::string command(const std::string& text) {
        const std::string line = text + "\r";
        if (::send(socket_, line.data(), line.size(), MSG_NOSIGNAL) < 0) throw std::runtime_error("send");
        std::string reply;
        char buffer[4096];
        for (;;) {
            const auto received = ::recv(socket_, buffer, sizeof buffer, 0);
            if (received <= 0) throw std::runtime_error("recv");
            reply.append(buffer, static_cast<std::size_t>(received));
            const auto end = reply.find_first_of(":?");
            if (end != std::string::npos) return reply.substr(0, end);
        }
    }

private:
    int socket_ = -1;
};

// Grows without bound otherwise: the server logs every command.
void trimLog() { servedRig().controller.clearLog(); }

void TcpClientRoundTrip(benchmark::State& state) {
    gt::TcpControllerConnection client;
    client.setAddress(servedRig().address());
    for (auto _ : state) benchmark::DoNotOptimize(client.command("TPX", "\r", ":", true));
    trimLog();
}
BENCHMARK(TcpClientRoundTrip);

void RawSocketRoundTrip(benchmark::State& state) {
    RawClient client(servedRig().server.port());
    for (auto _ : state) benchmark::DoNotOptimize(client.command("TPX"));
    trimLog();
}
BENCHMARK(RawSocketRoundTrip);

// Both clients in turn in one run, so that the ratio compares like with like.
void ClientOverRawRatio(benchmark::State& state) {
    gt::TcpControllerConnection client;
    client.setAddress(servedRig().address());
    RawClient raw(servedRig().server.port());
    constexpr int batch = 200;
    double clientSeconds = 0, rawSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i) benchmark::DoNotOptimize(client.command("TPX", "\r", ":", true));
        auto t1 = Clock::now();
        for (int i = 0; i < batch; ++i) benchmark::DoNotOptimize(raw.command("TPX"));
        auto t2 = Clock::now();
        clientSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        trimLog();
    }
    state.counters["client_over_raw"] = rawSeconds > 0 ? clientSeconds / rawSeconds : 0;
}
BENCHMARK(ClientOverRawRatio)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
