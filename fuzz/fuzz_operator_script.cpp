// Operator scripts read, and their rig steps run on a simulated rig.
#include "automation/operator_script.h"
#include "core/virtual_host.h"
#include "fuzz_input.h"
#include "sim/rig/rig_commands.h"
#include "sim/simulated_devices.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gt;
    std::vector<ScriptStep> steps;
    // A ScriptSyntaxError is an expected refusal and ends this input; any other exception is a
    // finding.
    try {
        steps = parseOperatorScript(fuzz::inputText(data, size));
    } catch (const ScriptSyntaxError&) {
        return 0;
    }
    VirtualHost host{46027.5};
    sim::SimulatedRigDevices rig{host, {}};
    // Only the rig steps touch the rig. Each gets its words and the six simulated devices built on
    // this virtual host.
    for (const auto& step : steps)
        if (step.verb == "rig")
            sim::runRigCommand(
                {rig.controller, rig.acquisition, rig.analogSignals, rig.analyzer, rig.slide, rig.digitalIo},
                step.words);
    return 0;
}
