#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim/acquisition/simulated_acquisition.h"
#include "sim/recording/recording_acquisition_driver.h"
#include "sim/rig/analog_inputs.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"

namespace gt::testing {

// Flag words of the scan, as the driver sees them.
constexpr std::uint32_t voltageFlags = 0x700000;
constexpr std::uint32_t currentFlags = 0x701000;
constexpr std::uint32_t thermocoupleFlags = 0x700108;
constexpr std::uint32_t probeVoltageFlags = 0x700008;

// Inputs that carry the same value at every sample: what a channel read with a flag word gives.
// A channel and flag word not set reads 0.
class FixedInputs : public sim::AnalogInputs {
public:
    void set(std::int32_t channel, std::uint32_t flags, float value) { values_[{channel, flags}] = value; }
    float sample(std::int32_t channel, std::uint32_t flags, double) override {
        auto found = values_.find({channel, flags});
        return found == values_.end() ? 0.0f : found->second;
    }

private:
    std::map<std::pair<std::int32_t, std::uint32_t>, float> values_;
};

// A program context whose acquisition unit is the simulated driver on fixed inputs, behind a
// recorder; no controller (speeds read as 500 RPM), the factory calibration, every message
// answered and kept.
struct AcquisitionFixture : TesterFixture {
    explicit AcquisitionFixture(sim::UnitPlace place = sim::UnitPlace::first);

    FixedInputs inputs;
    sim::SimulatedAcquisition unit;
    sim::RecordingAcquisitionDriver driver{unit};
    std::shared_ptr<const std::vector<ShownMessage>> messages;

    TesterState& state() { return tester.state; }
    std::string transcript() const { return sim::acquisitionTranscript(driver.calls()); }
    // Opens the unit as the start-up does and forgets the calls it took.
    void openQuietly();
};

// A transcript kept beside the tests in transcripts/; GT_UPDATE_TRANSCRIPTS=1 rewrites it from
// `actual` (read it against the driver table before keeping it).
std::string expectedTranscript(const std::string& name, const std::string& actual);

}  // namespace gt::testing
