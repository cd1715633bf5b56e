/*
 * Builds program contexts for controller tests. RigFixture gives the simulated rig's devices the
 * usual installation values, opens the link and empties the controller's log. ScriptedLibrary
 * answers each command from `answerFor`, from `answers`, or with ":" and 0, and logs it.
 * ScriptedFixture installs a ScriptedLibrary with handle 7 as though the controller were already
 * open.
 */
#include "controller/rig_fixture.h"

#include "controller/controller_channel.h"

namespace gt::testing {

void setUsualInstallation(TesterState& state) {
    state.installation.countsPerRevolution = 4096;
    state.installation.backlashDat1 = 30;
    state.calibration.torqueSlope = {81.0944, -83.47692};
    state.calibration.torqueIntercept = {-199.4922, 206.647};
}

RigFixture::RigFixture(Link link, double startSerial, bool open) : TesterFixture(startSerial) {
    auto& state = tester.state;
    setUsualInstallation(state);
    // Both Ethernet links count as an Ethernet controller; only ethernetTcp selects the TCP
    // option.
    state.installation.ethernetController = link != Link::pci;
    rigDevices = std::make_unique<sim::SimulatedRigDevices>(
        host, sim::SimulatedRigDevices::Options{link != Link::pci, link == Link::ethernetTcp});
    rigDevices->attach(devices);
    installDir.write("ethernet.yes", "192.168.0.40\r\n");
    if (open) {
        openController(tester);
        // Clearing after opening leaves a test's log holding only the commands the test itself
        // caused.
        rigDevices->controller.clearLog();
    }
}

std::int32_t ScriptedLibrary::open(std::int32_t, std::intptr_t, std::int32_t& handle) {
    // Handle 7 matches the controllerHandle that ScriptedFixture sets.
    handle = 7;
    return 0;
}

std::int32_t ScriptedLibrary::command(std::int32_t, std::string_view command, std::string& reply, std::size_t) {
    const std::string text(command);
    commands.push_back(text);
    // Each command advances the host clock by 1 ms, so polling loops reach their time bounds.
    host_.elapse(0.001);
    // With `answerFor` set, the result code is always 0.
    if (answerFor) {
        reply = answerFor(text);
        return 0;
    }
    const auto found = answers.find(text);
    if (found == answers.end()) {
        reply = ":";
        return 0;
    }
    reply = found->second.second;
    return found->second.first;
}

std::int32_t ScriptedLibrary::error(std::int32_t, std::int32_t code, std::string& text, std::size_t) {
    calls.push_back("error " + std::to_string(code));
    text = errorText;
    return 0;
}

std::int32_t ScriptedLibrary::additionalResponseLength(std::int32_t, std::int32_t& length) {
    // Logs the length passed in before overwriting it with 10, the size of the fixed response.
    calls.push_back("additionalResponseLength " + std::to_string(length));
    length = 10;
    return 0;
}

std::int32_t ScriptedLibrary::additionalResponse(std::int32_t, std::string& response, std::size_t capacity) {
    calls.push_back("additionalResponse " + std::to_string(capacity));
    response = "0123456789";
    return 0;
}

std::int32_t ScriptedLibrary::close(std::int32_t) {
    calls.push_back("close");
    return 0;
}

ScriptedFixture::ScriptedFixture(double startSerial) : TesterFixture(startSerial) {
    setUsualInstallation(tester.state);
    devices.controllerLibrary = &library;
    tester.state.controller.controllerHandle = 7;
}

}  // namespace gt::testing
