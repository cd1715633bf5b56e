#pragma once

#include "devices/scanned_acquisition.h"

namespace gt {

// The acquisition unit as a networked analog-input module on Modbus TCP (libmodbus): the map's
// module address and unit id, each input a register (input or holding) of its type, scaled
// linearly to volts or °C. A scan reads the scan's registers with one request per run of
// neighbouring registers of one kind, so nothing is read that the map does not name. Every
// request waits at most the map's time-out; a request that fails drops the connection, and the
// next scan connects again.
class ModbusAcquisition : public ScannedAcquisition {
public:
    ModbusAcquisition(AcquisitionMap map, ScanClock clock);
    ~ModbusAcquisition() override;
    ModbusAcquisition(const ModbusAcquisition&) = delete;
    ModbusAcquisition& operator=(const ModbusAcquisition&) = delete;

protected:
    bool connect(std::string& why) override;
    void disconnect() override;
    bool readInputs(std::span<const int> inputs, std::span<float> values, std::string& why) override;

private:
    void* context_ = nullptr;  // modbus_t*
};

}  // namespace gt
