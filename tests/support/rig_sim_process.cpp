#include "support/rig_sim_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace gt::testing {

RigSimProcess::RigSimProcess(const char* binary) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        execl(binary, binary, "--port", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    FILE* output = fdopen(out[0], "r");
    char line[200] = {};
    // "gear-rig-sim listening on 127.0.0.1:PORT"
    if (output && std::fgets(line, sizeof line, output)) {
        std::string text(line);
        auto colon = text.rfind(':');
        if (colon != std::string::npos) address_ = "127.0.0.1:" + std::to_string(std::stoi(text.substr(colon + 1)));
    }
    if (output) std::fclose(output);
}

void RigSimProcess::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace gt::testing
