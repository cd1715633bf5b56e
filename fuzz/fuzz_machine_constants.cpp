// zdq.hi: whatever it holds, the constants the program divides by stay usable.
#include <cmath>

#include "fuzz_input.h"
#include "shell/machine_constants.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gt;
    testing::TesterFixture fixture;
    // Every message raised while reading is answered and kept, so that their number can be checked
    // at the end.
    const auto messages = testing::answerEveryMessage(fixture.tester);
    fixture.installDir.write("zdq.hi", std::string(fuzz::inputText(data, size)));
    readMachineConstants(fixture.tester);
    const auto& installation = fixture.tester.state.installation;
    // These three are divided by elsewhere, so whatever zdq.hi held, each must come out finite and
    // above zero.
    for (double constant :
         {installation.irSenseResistorOhms, installation.rawDumpMinSeconds, installation.countsPerRevolution})
        fuzz::require(std::isfinite(constant) && constant > 0, "a machine constant that is not a positive number");
    // A bad file earns at most one warning, however many of its entries are wrong.
    fuzz::require(messages->size() <= 1, "more than one warning for one file");
    return 0;
}
