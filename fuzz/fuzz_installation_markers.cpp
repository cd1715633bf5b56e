// The start-up over an installation holding one marker file of numbers or texts: the first
// byte picks the file, the rest is its content. Every message is answered as an operator would.
#include <array>

#include "fuzz_input.h"
#include "shell/startup.h"
#include "support/message_answerer.h"
#include "support/simulated_rig.h"
#include "support/tester_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace gt;
    static constexpr std::array<const char*, 9> files{"altcolor.yes", "glentek.yes", "amp_split.yes",
                                                      "alarm.yes",    "raytek.yes",  "backlash.dat",
                                                      "ethernet.yes", "zdq.hi",      "calib_age.yes"};
    if (size == 0) return 0;
    testing::TesterFixture fixture;
    testing::SimulatedRig rig{fixture.host, fixture.devices};
    const auto messages = testing::answerEveryMessage(fixture.tester);
    fixture.installDir.write(files[data[0] % files.size()], std::string(fuzz::inputText(data + 1, size - 1)));
    loadMainWindow(fixture.tester);
    return 0;
}
