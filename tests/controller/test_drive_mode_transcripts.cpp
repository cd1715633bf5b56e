#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "controller/drive_modes.h"
#include "controller/rig_fixture.h"

namespace gt {
namespace {

using testing::Link;
using testing::RigFixture;

// Every mode, in the order a reader of the transcript expects them; lower case, since callers
// pass them so and the operation upper-cases them.
const std::vector<std::string> everyMode{"off",  "both", "x",      "y",      "seal_x", "seal_y",
                                         "tm_x", "tm_y", "torq_x", "torq_y", "xmo",    "ymo"};

struct Installation {
    const char* transcript;
    Link link;
    bool glentekAmps;
    bool vs1sdOption;
};

std::string readTranscript(const std::string& name) {
    std::ifstream file(std::string(GT_TEST_DATA_DIR) + "/controller/transcripts/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class DriveModeTranscripts : public ::testing::TestWithParam<Installation> {};

// What the program sends for each mode and what the rig answers, compared whole with the
// transcript beside this test. GT_UPDATE_TRANSCRIPTS=1 rewrites the files (then read them
// against the mode tables before keeping them).
TEST_P(DriveModeTranscripts, MatchTheTranscriptOfTheInstallation) {
    const auto& installation = GetParam();
    RigFixture fx(installation.link);
    fx.tester.state.installation.glentekAmps = installation.glentekAmps;
    fx.tester.state.installation.vs1sdOption = installation.vs1sdOption;

    std::string transcript;
    for (std::string mode : everyMode) {
        fx.controller().clearLog();
        setDriveMode(fx.tester, mode);
        transcript += "# " + mode + "\n" + fx.transcript();
    }

    if (std::getenv("GT_UPDATE_TRANSCRIPTS") && installation.link != Link::ethernetTcp) {
        std::ofstream(std::string(GT_TEST_DATA_DIR) + "/controller/transcripts/" + installation.transcript,
                      std::ios::binary)
            << transcript;
    }
    EXPECT_EQ(transcript, readTranscript(installation.transcript));
}

INSTANTIATE_TEST_SUITE_P(
    Installations, DriveModeTranscripts,
    ::testing::Values(Installation{"pci.txt", Link::pci, false, false},
                      Installation{"pci.txt", Link::pci, true, true},  // the options change nothing on PCI
                      Installation{"ethernet.txt", Link::ethernet, false, false},
                      Installation{"ethernet_glentek.txt", Link::ethernet, true, false},
                      Installation{"ethernet_glentek.txt", Link::ethernet, true, true},
                      Installation{"ethernet_vs1sd.txt", Link::ethernet, false, true},
                      // The same sequences through the real TCP client and the loopback server.
                      Installation{"ethernet.txt", Link::ethernetTcp, false, false},
                      Installation{"ethernet_glentek.txt", Link::ethernetTcp, true, false},
                      Installation{"ethernet_vs1sd.txt", Link::ethernetTcp, false, true}),
    [](const auto& info) {
        const auto& p = info.param;
        std::string name = p.link == Link::pci ? "Pci" : p.link == Link::ethernet ? "Ethernet" : "EthernetTcp";
        if (p.glentekAmps) name += "Glentek";
        if (p.vs1sdOption) name += "Vs1sd";
        return name;
    });

}  // namespace
}  // namespace gt
