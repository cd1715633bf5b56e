#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sim/simulated_devices.h"
#include "support/tester_fixture.h"

namespace gt::testing {

enum class Link { pci, ethernet, ethernetTcp };

// A program context wired to the simulated rig over one link, with the installation's usual
// values (4096 counts per revolution, backlashDat1 30, the factory torque calibration) and the
// link opened the way the start-up opens it; the controller's log starts empty.
struct RigFixture : TesterFixture {
    explicit RigFixture(Link link, double startSerial = testStartSerial, bool open = true);

    sim::ControllerInterpreter& controller() { return rigDevices->controller; }
    sim::SimulatedRig& rig() { return rigDevices->rig; }
    std::vector<std::string> sent() const { return rigDevices->controller.commandsReceived(); }
    std::string transcript() const { return sim::transcript(rigDevices->controller.log()); }

    std::unique_ptr<sim::SimulatedRigDevices> rigDevices;
};

// A controller library that answers from a script, for replies the rig would not give: each
// command gets the reply and result code set for it (":" and 0 unless set), takes 1 ms of the
// host's time, and is logged.
class ScriptedLibrary : public ControllerLibrary {
public:
    explicit ScriptedLibrary(Host& host) : host_(host) {}

    std::map<std::string, std::pair<std::int32_t, std::string>> answers;
    std::function<std::string(const std::string&)> answerFor;  // overrides `answers` when set
    std::vector<std::string> commands;
    std::vector<std::string> calls;  // error, additional response calls
    std::string errorText = "scripted failure";

    std::int32_t open(std::int32_t, std::intptr_t, std::int32_t& handle) override;
    std::int32_t command(std::int32_t handle, std::string_view command, std::string& reply,
                         std::size_t capacity) override;
    std::int32_t error(std::int32_t handle, std::int32_t code, std::string& text, std::size_t capacity) override;
    std::int32_t additionalResponseLength(std::int32_t handle, std::int32_t& length) override;
    std::int32_t additionalResponse(std::int32_t handle, std::string& response, std::size_t capacity) override;
    std::int32_t close(std::int32_t handle) override;

private:
    Host& host_;
};

// A program context on the PCI link whose library is a ScriptedLibrary.
struct ScriptedFixture : TesterFixture {
    explicit ScriptedFixture(double startSerial = testStartSerial);
    ScriptedLibrary library{host};
};

void setUsualInstallation(TesterState& state);

}  // namespace gt::testing
