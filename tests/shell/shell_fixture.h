#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/startup.h"
#include "support/message_answerer.h"
#include "support/simulated_rig.h"
#include "support/tester_fixture.h"

namespace gt::testing {

// A program context with an empty installation folder whose messages are answered and kept, so
// a test can both get through the start-up and check that exactly the expected messages appeared.
struct ShellFixture : TesterFixture {
    SimulatedRig rig{host, devices};
    std::shared_ptr<const std::vector<ShownMessage>> messages = answerEveryMessage(tester);

    void mark(const std::string& name, const std::string& content = {}) { installDir.write(name, content); }
    Form& start() { return loadMainWindow(tester); }
    InstallationOptions& installation() { return tester.state.installation; }
};

}  // namespace gt::testing
