#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "sim/rig/analog_inputs.h"

namespace gt::sim {

// The input registers of the simulated rig's Modbus module, one signal each, 16-bit signed:
// the monitors and the probe in millivolts, the thermocouples in tenths of a °C.
namespace modbusRegister {
constexpr int leftTorqueMillivolts = 0;
constexpr int leftCurrentMillivolts = 1;
constexpr int rightTorqueMillivolts = 2;
constexpr int rightCurrentMillivolts = 3;
constexpr int infraredMillivolts = 4;
constexpr int secondThermocoupleDeciCelsius = 5;
constexpr int spindleThermocoupleDeciCelsius = 6;
constexpr int count = 7;
}  // namespace modbusRegister

// The rig's analog signals served on loopback as a networked analog-input module answers on
// Modbus TCP (libmodbus): read input registers of unit `unit`, each register sampled from the
// rig at the moment of the request. Other addresses and functions get Modbus's own exception
// answers; a request for another unit gets "gateway target failed". Served on a thread of its
// own, every client in turn. Silent, it takes requests and answers none, as a module that has
// lost its power or its network.
class ModbusServer {
public:
    // Listens on 127.0.0.1:`port` (0 takes a free port); `clock` gives the rig time of each
    // request in seconds. Throws std::runtime_error when the port cannot be taken.
    ModbusServer(AnalogInputs& inputs, std::function<double()> clock, int port = 0, int unit = 1);
    ~ModbusServer();
    ModbusServer(const ModbusServer&) = delete;
    ModbusServer& operator=(const ModbusServer&) = delete;

    int port() const { return port_; }
    void start();
    void stop();

    void setSilent(bool silent) { silent_ = silent; }
    bool silent() const { return silent_; }
    // Every register a client has read, of any kind; read from any thread.
    std::set<int> registersRead() const;
    int requestsAnswered() const { return answered_; }

private:
    void run();
    bool serve(int socket);  // false when the client is gone
    void refresh();

    AnalogInputs& inputs_;
    std::function<double()> clock_;
    int unit_;
    void* context_ = nullptr;  // modbus_t*
    void* mapping_ = nullptr;  // modbus_mapping_t*
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> silent_{false};
    std::atomic<int> answered_{0};
    mutable std::mutex readMutex_;
    std::set<int> read_;
};

}  // namespace gt::sim
