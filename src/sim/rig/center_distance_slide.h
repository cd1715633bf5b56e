#pragma once

#include <cstdint>

namespace gt::sim {

// The slide that sets the operating center distance, moved by hand, with its absolute linear
// encoder: a 20-bit count of micrometres over a 152 mm scale. Like the real encoder it does not
// know where it is when it is switched on: it reads 0 until the slide has passed its reference
// mark, and it can lose its position again (a fault). Beyond the scale it reads past 152000.
class CenterDistanceSlide {
public:
    static constexpr double referenceMm = 100.0;  // the mark the encoder finds its position on
    static constexpr double travelMm = 160.0;     // the slide's stops: 0 and this
    static constexpr double startMm = 95.0;       // where the rig leaves the slide, short of the mark

    // Moves the slide to `mm` (held within its stops); passing or touching the reference mark
    // on the way gives the encoder its position.
    void moveTo(double mm);
    void moveBy(double mm) { moveTo(positionMm_ + mm); }
    // The encoder forgets its position until the slide passes the mark again.
    void loseReference() { referenced_ = false; }

    double positionMm() const { return positionMm_; }
    bool referenced() const { return referenced_; }
    // What the encoder puts out: micrometres from the scale's start, 0 while it has no position.
    std::uint32_t encoderCount() const;

private:
    double positionMm_ = startMm;
    bool referenced_ = false;
};

// The encoder's data byte that the multiplexer puts on the board's port A for a select value
// written to port C low (5, 6 or 7 for the low, middle and high part of the count). The encoder
// is wired with its bits reversed (port bit 0 carries the more significant bit); the lines that
// carry no count bit are pulled up and read 1. Any other select value leaves the port at all 1s.
std::uint8_t encoderPortByte(std::uint32_t count, int select);

}  // namespace gt::sim
