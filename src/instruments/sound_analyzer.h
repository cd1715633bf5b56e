#pragma once

#include <optional>
#include <string>

#include "core/tester.h"

namespace gt {

// Every call to the sound analyzer waits at most this long for its answer.
constexpr double analyzerAnswerSeconds = 5;

// Launches the analyzer, links to it and configures it (at start-up, with soundEnabled). When
// it cannot be reached the operator may start it by hand and retry, or cancel, which turns sound
// off until the program is restarted.
void startSoundAnalyzer(Tester& tester);

// Gives the analyzer the microphone, the weighting and the band width, and sets it running.
// Stops at the first call the analyzer does not take; returns what went wrong, none when all went
// through.
std::optional<std::string> configureSoundAnalyzer(Tester& tester);

// How a sound reading ended.
enum class SoundReading {
    taken,   // soundLevel holds the analyzer's new values and m<slot>.sd has them
    failed,  // the analyzer refused or gave no number, or the file could not be written
    hung,    // the analyzer did not answer in time
};

// Reads the wideband level and the third-octave bands and appends them to m<slot>.sd with the
// record's date-time `when`. The file is created with its header before anything is asked,
// so a test's m<slot>.sd holds it whatever its first reading gives. Takes at least 2.5 s,
// processing events. A reading that is not taken leaves soundLevel[0] at "0.0", the files' mark
// for no sound, and m<slot>.sd without a line.
SoundReading readSound(Tester& tester, int slot, double when);

// Tells the analyzer to show its window, stop and exit, and closes the links (at Exit).
void stopSoundAnalyzer(Tester& tester);

}  // namespace gt
