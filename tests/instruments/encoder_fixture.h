#pragma once

#include <memory>
#include <vector>

#include "sim/digital_io/simulated_digital_io.h"
#include "sim/recording/recording_digital_io.h"
#include "sim/rig/center_distance_slide.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"

namespace gt::testing {

// A program context whose digital I/O board is the simulated one on the center-distance slide,
// behind a recorder; the factory calibration, every message answered and kept.
struct EncoderFixture : TesterFixture {
    EncoderFixture();

    sim::CenterDistanceSlide slide;
    sim::SimulatedDigitalIo board{slide};
    sim::RecordingDigitalIo library{board};
    std::shared_ptr<const std::vector<ShownMessage>> messages;

    // Puts the slide at `mm` with its encoder referenced.
    void slideTo(double mm) {
        slide.moveTo(sim::CenterDistanceSlide::referenceMm);
        slide.moveTo(mm);
    }
    // Opens the board as the start-up does and forgets the calls it took.
    void openQuietly();
};

}  // namespace gt::testing
