#include "app/program.h"

#include "shell/startup.h"
#include "shell/unhandled_errors.h"

namespace gt {

Program::Program(Host& host, Devices& devices, const std::filesystem::path& installDir)
    : tester{TesterState{}, host, devices, windows} {
    tester.state.installation.installDir = installDir.string();
    host.onUnhandledError = [this](const std::exception& error) { reportUnhandledError(tester, error); };
}

void Program::start() {
    // The load is the program's first event: what it fails to handle is reported like any other.
    tester.host.dispatch([this] { loadMainWindow(tester); });
    // A start-up that failed half-way still leaves the operator the window to Exit from.
    if (Form* main = windows.find("mainmnu"); main && !ended()) main->visible = true;
}

}  // namespace gt
