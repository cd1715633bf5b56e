/*
 * Stands in for the acquisition driver where it is not installed. The device count and list report
 * zero units, properties are refused with noSuchDevice, open answers -1, and every call that takes
 * a handle returns invalidHandle through fail, whatever handle it is given. getLastError reports
 * noSuchDevice, so after a failed open the program is told the unit does not exist. The class
 * holds no state but the reason, so calls may come in any order and give the same answers each
 * time.
 */
#pragma once

#include <utility>

#include "devices/acquisition_driver.h"

namespace gt {

// The acquisition driver on a machine where it is not installed: it lists no device and every
// call on a handle fails, so the program reports the unit as not found and goes on without it.
// `reason`, when given, says why the unit is missing (an installation file that was refused).
class MissingAcquisitionDriver : public AcquisitionDriver {
public:
    // The reason defaults to empty, and failureReason hands it back unchanged.
    explicit MissingAcquisitionDriver(std::string reason = {}) : reason_(std::move(reason)) {}
    std::string failureReason() override { return reason_; }

    // Zero units means the program finds nothing to open before it ever needs a handle.
    std::int32_t getDeviceCount(std::int32_t& count) override {
        count = 0;
        return acquisitionResult::ok;
    }
    std::int32_t getDeviceList(std::span<char>, std::int32_t& count) override {
        count = 0;
        return acquisitionResult::ok;
    }
    std::int32_t getDeviceProperties(const std::string&, AcquisitionDeviceProperties&) override {
        return acquisitionResult::noSuchDevice;
    }
    std::int32_t setDefaultErrorHandler(ErrorHandler) override { return acquisitionResult::ok; }
    // -1 is returned for every name, so no handle ever comes out of this driver.
    std::int32_t open(const std::string&) override { return -1; }
    std::int32_t getLastError(std::int32_t, std::int32_t& code) override {
        code = acquisitionResult::noSuchDevice;
        return acquisitionResult::ok;
    }
    std::int32_t setOption(std::int32_t, std::int32_t, std::int32_t, std::int32_t, float) override { return fail(); }
    std::int32_t adcSetDataFormat(std::int32_t, std::int32_t, std::int32_t) override { return fail(); }
    std::int32_t adcSetScan(std::int32_t, std::span<const std::int32_t>, std::span<const std::int32_t>,
                            std::span<const std::uint32_t>, std::int32_t) override {
        return fail();
    }
    std::int32_t adcSetTrigEnhanced(std::int32_t, std::span<const AcquisitionTrigger>, std::int32_t,
                                    const std::string&) override {
        return fail();
    }
    std::int32_t adcSetAcq(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { return fail(); }
    // The output is zeroed before failing, so a caller that reads it anyway sees 0 rather than a
    // stale rate.
    std::int32_t adcSetRate(std::int32_t, std::int32_t, std::int32_t, float, float& actual) override {
        actual = 0;
        return fail();
    }
    std::int32_t adcTransferSetBuffer(std::int32_t, std::span<float>, std::int32_t, std::int32_t) override {
        return fail();
    }
    std::int32_t adcTransferStart(std::int32_t) override { return fail(); }
    std::int32_t adcArm(std::int32_t) override { return fail(); }
    // Status and scan count are both zeroed, so an unchecked poll sees no active transfer and no
    // scans.
    std::int32_t adcTransferGetStat(std::int32_t, std::uint32_t& status, std::uint32_t& scans) override {
        status = 0;
        scans = 0;
        return fail();
    }
    std::int32_t adcTransferStop(std::int32_t) override { return fail(); }
    std::int32_t adcRdN(std::int32_t, std::int32_t, std::span<float>, std::int32_t, std::int32_t, std::int32_t, float,
                        float, std::int32_t, std::uint32_t) override {
        return fail();
    }
    std::int32_t close(std::int32_t) override { return fail(); }

private:
    std::string reason_;
    // Every handle call's failure comes from here, so changing this code changes the answer of all
    // of them at once.
    static std::int32_t fail() { return acquisitionResult::invalidHandle; }
};

}  // namespace gt
