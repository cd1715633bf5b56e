#include "sim/acquisition/modbus_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <modbus/modbus.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace gt::sim {

namespace {

modbus_t* contextOf(void* context) { return static_cast<modbus_t*>(context); }
modbus_mapping_t* mappingOf(void* mapping) { return static_cast<modbus_mapping_t*>(mapping); }

// Where a Modbus TCP request keeps its unit id, function code, first register and count.
constexpr int unitByte = 6;
constexpr int functionByte = 7;
constexpr int readHoldingRegisters = 0x03;
constexpr int readInputRegisters = 0x04;

// Rounds to nearest, turns non-finite values into 0 and clamps to the int16 range, then stores the
// result as two's complement. For example, -1.4 becomes -1, stored as 65535, and 40000 becomes
// 32767.
std::uint16_t clipped(double value) {
    const double whole = std::nearbyint(value);
    const double inRange = std::fmax(-32768.0, std::fmin(32767.0, std::isfinite(whole) ? whole : 0.0));
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(inRange));
}

}  // namespace

ModbusServer::ModbusServer(AnalogInputs& inputs, std::function<double()> clock, int port, int unit)
    : inputs_(inputs), clock_(std::move(clock)), unit_(unit) {
    modbus_t* context = modbus_new_tcp("127.0.0.1", port);
    if (!context) throw std::runtime_error(std::string("Modbus: ") + modbus_strerror(errno));
    context_ = context;
    // Only input registers are mapped, starting at address 0, with modbusRegister::count of them.
    mapping_ = modbus_mapping_new_start_address(0, 0, 0, 0, 0, 0, 0, modbusRegister::count);
    // A failed mapping is sent down the same clean-up path as a failed listen, with listener_ at
    // -1.
    listener_ = mapping_ ? modbus_tcp_listen(context, 8) : -1;
    if (listener_ < 0) {
        const std::string reason = modbus_strerror(errno);
        if (mapping_) modbus_mapping_free(mappingOf(mapping_));
        modbus_free(context);
        throw std::runtime_error("Cannot serve Modbus on 127.0.0.1:" + std::to_string(port) + ": " + reason);
    }
    ::fcntl(listener_, F_SETFD, FD_CLOEXEC);
    // A client that stops in the middle of a request does not hold up the others for long.
    modbus_set_indication_timeout(context, 1, 0);
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    // When the port asked for is 0, the system picks one, and port_ holds the port actually bound.
    port_ = ntohs(address.sin_port);
    // The pipe lets stop wake the poll in run, which otherwise waits with no time-out.
    if (::pipe2(wake_, O_CLOEXEC) < 0) {
        ::close(listener_);
        modbus_mapping_free(mappingOf(mapping_));
        modbus_free(context);
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
}

ModbusServer::~ModbusServer() {
    // Stops the thread first, so it no longer touches the sockets or the mapping. run leaves
    // listener_ at -1 once it has closed it.
    stop();
    if (listener_ >= 0) ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
    modbus_mapping_free(mappingOf(mapping_));
    modbus_free(contextOf(context_));
}

void ModbusServer::start() {
    thread_ = std::thread([this] { run(); });
}

void ModbusServer::stop() {
    // Only the first call writes the wake byte; later calls just join. If the thread was never
    // started, it is not joinable and nothing waits.
    if (!stopping_.exchange(true)) {
        const char byte = 0;
        [[maybe_unused]] const auto written = ::write(wake_[1], &byte, 1);
    }
    if (thread_.joinable()) thread_.join();
}

std::set<int> ModbusServer::registersRead() const {
    std::lock_guard lock(readMutex_);
    return read_;
}

// Reads every input at the same moment, now. Amplifier and probe values are scaled by 1000 and
// thermocouple values by 10 before clipping; for example, 2.3456 becomes 2346.
void ModbusServer::refresh() {
    const double now = clock_();
    auto* registers = mappingOf(mapping_)->tab_input_registers;
    const auto sample = [&](std::int32_t channel, std::uint32_t flags) { return inputs_.sample(channel, flags, now); };
    registers[modbusRegister::leftTorqueMillivolts] = clipped(1000 * sample(inputChannel::leftAmplifier, 0));
    registers[modbusRegister::leftCurrentMillivolts] =
        clipped(1000 * sample(inputChannel::leftAmplifier, inputFlags::secondInput));
    registers[modbusRegister::rightTorqueMillivolts] = clipped(1000 * sample(inputChannel::rightAmplifier, 0));
    registers[modbusRegister::rightCurrentMillivolts] =
        clipped(1000 * sample(inputChannel::rightAmplifier, inputFlags::secondInput));
    registers[modbusRegister::infraredMillivolts] = clipped(1000 * sample(inputChannel::infraredProbe, 0));
    registers[modbusRegister::secondThermocoupleDeciCelsius] =
        clipped(10 * sample(inputChannel::secondThermocouple, inputFlags::thermocouple));
    registers[modbusRegister::spindleThermocoupleDeciCelsius] =
        clipped(10 * sample(inputChannel::spindleThermocouple, inputFlags::thermocouple));
}

bool ModbusServer::serve(int socket) {
    std::uint8_t request[MODBUS_TCP_MAX_ADU_LENGTH];
    modbus_set_socket(contextOf(context_), socket);
    // A negative length means the client closed the connection or timed out, and run then closes
    // and drops it.
    const int length = modbus_receive(contextOf(context_), request);
    if (length < 0) return false;
    // When silent_ is set, requests are read but never answered.
    if (length == 0 || silent_) return true;
    const int function = request[functionByte];
    if (length >= 12 && (function == readHoldingRegisters || function == readInputRegisters)) {
        // The first register and the count are big-endian, in bytes 8–11. First 2 with count 3
        // records registers 2, 3 and 4.
        const int first = (request[8] << 8) | request[9];
        const int count = (request[10] << 8) | request[11];
        std::lock_guard lock(readMutex_);
        for (int r = first; r < first + count && r < 65536; ++r) read_.insert(r);
    }
    // Requests are recorded before the unit is checked, so a request to another unit still counts
    // as read. Unit 0xFF is accepted as well as unit_.
    if (request[unitByte] != unit_ && request[unitByte] != 0xFF) {
        modbus_reply_exception(contextOf(context_), request, MODBUS_EXCEPTION_GATEWAY_TARGET);
        return true;
    }
    // The registers are refreshed on every answered request, so each reply carries values from the
    // time of that request.
    refresh();
    // Counted before it leaves, so that whoever has the answer finds it counted.
    ++answered_;
    return modbus_reply(contextOf(context_), request, length, mappingOf(mapping_)) >= 0;
}

void ModbusServer::run() {
    std::vector<int> clients;
    while (!stopping_) {
        // Index 0 is the wake pipe, index 1 the listener, and each client sits at its own index
        // plus 2.
        std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (int client : clients) watched.push_back({client, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Any event on the wake pipe ends the loop, even while clients still have requests
        // waiting.
        if (watched[0].revents) break;
        // Walks the clients backwards so that erasing one does not shift the clients not yet
        // visited.
        for (std::size_t i = clients.size(); i-- > 0;) {
            if (!watched[i + 2].revents) continue;
            if (!serve(clients[i])) {
                ::close(clients[i]);
                clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // A new client is accepted after the serving pass, so the pollfd list for this round never
        // refers to it.
        if (watched[1].revents & POLLIN) {
            const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (socket >= 0) {
                const int one = 1;
                ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                clients.push_back(socket);
            }
        }
    }
    for (int client : clients) ::close(client);
    // Once stopped, the port refuses connections rather than leaving them unanswered.
    ::close(listener_);
    // Marks the listener as closed so the destructor does not close it a second time.
    listener_ = -1;
}

}  // namespace gt::sim
