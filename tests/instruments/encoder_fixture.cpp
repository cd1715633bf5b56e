/*
 * Wires the recorded simulated board into the program context. openQuietly clears the recorder so
 * that later transcripts begin after the opening.
 */
#include "instruments/encoder_fixture.h"

#include "calibration/calibration_file.h"
#include "instruments/center_distance.h"

namespace gt::testing {

EncoderFixture::EncoderFixture() : messages(answerEveryMessage(tester)) {
    devices.digitalIoLibrary = &library;
    setFactoryCalibration(tester.state);
}

void EncoderFixture::openQuietly() {
    openEncoderBoard(tester);
    library.clear();
}

}  // namespace gt::testing
