#include "app/program.h"

#include "shell/startup.h"
#include "shell/unhandled_errors.h"

namespace gt {

Program::Program(Host& host, Devices& devices, const std::filesystem::path& installDir)
    : tester{TesterState{}, host, devices, windows}, timers(host) {
    tester.timers = &timers;
    tester.state.installation.installDir = installDir.string();
    host.onUnhandledError = [this](const std::exception& error) { reportUnhandledError(tester, error); };
}

void Program::start() { loadMainWindow(tester); }

}  // namespace gt
