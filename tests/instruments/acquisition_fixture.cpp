/*
 * Builds the acquisition fixture and reads expected transcripts. Tests that want only the driver
 * calls made after start-up call openQuietly first.
 */
#include "instruments/acquisition_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "calibration/calibration_file.h"
#include "instruments/acquisition.h"

namespace gt::testing {

AcquisitionFixture::AcquisitionFixture(sim::UnitPlace place)
    : unit(host, inputs, place), messages(answerEveryMessage(tester)) {
    // Sends the program's driver calls through the recorder, so transcript() sees every call the
    // open makes.
    devices.acquisitionDriver = &driver;
    setFactoryCalibration(tester.state);
    auto& installation = tester.state.installation;
    installation.noController = true;
    installation.irSenseResistorOhms = 247;
    installation.countsPerRevolution = 4096;
}

void AcquisitionFixture::openQuietly() {
    openAcquisition(tester);
    driver.clear();
}

std::string expectedTranscript(const std::string& name, const std::string& actual) {
    const std::string path = std::string(GT_TEST_DATA_DIR) + "/instruments/transcripts/" + name;
    // With the variable set, the temporary stream writes and closes before the read below, so the
    // comparison passes against what was just written. A missing file reads as an empty string.
    if (std::getenv("GT_UPDATE_TRANSCRIPTS")) std::ofstream(path, std::ios::binary) << actual;
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace gt::testing
