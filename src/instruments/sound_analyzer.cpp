/*
 * Drives the external sound analyzer through the AnalyzerLink on tester.devices. It launches the
 * analyzer, opens a level link and a spectrum link whose ids live in tester.state.instruments (0
 * meaning none), sends bracketed commands on the level link and requests both items.
 * startSoundAnalyzer launches and then calls linkAndConfigure, which closes old links, opens both,
 * hides the window and runs configureSoundAnalyzer, where the items are bound to the links.
 * readSound then only requests the two items and appends one record per reading to the slot's
 * sound file. stopSoundAnalyzer ends the program and closes the links.
 */
#include "instruments/sound_analyzer.h"

#include <filesystem>

#include "core/errors.h"
#include "core/format_mask.h"
#include "core/numeric_text.h"
#include "core/waits.h"
#include "instruments/sound_file.h"
#include "ui/dialogs.h"

namespace gt {

namespace {

constexpr const char* analyzerProgram = "C:\\SPECRTA\\bin\\SOFTEST.EXE";
constexpr const char* application = "softest";
constexpr const char* topic = "data";
constexpr const char* levelItem = "Wideband Power Level";
constexpr const char* spectrumItem = "Spectrum";
constexpr double launchGraceSeconds = 10;
constexpr double settleSeconds = 0.5;  // lets the analyzer update its items between requests
constexpr const char* noSound = "0.0";

// Full is the wideband level, followed by 31 third-octave band centres. The list is copied into
// soundBandName at start-up and gives the sound file header its columns.
const std::array<std::string, 32> bandNames = {
    "Full", "20",  "25", "31.5", "40",  "50", "63",  "80",   "100", "125", "160", "200", "250", "315",  "400", "500",
    "630",  "800", "1k", "1k25", "1k6", "2k", "2k5", "3k15", "4k",  "5k",  "6k3", "8k",  "10k", "12k5", "16k", "20k"};

AnalyzerLink& analyzer(Tester& tester) { return *tester.devices.analyzerLink; }

// Any other result gets the last text.
std::string resultText(std::int32_t result) {
    switch (result) {
        case analyzerResult::notFound: return "cannot be launched";
        case analyzerResult::noServer: return "is not running";
        case analyzerResult::refused: return "refused";
        case analyzerResult::timedOut: return "did not answer within " + shortestNumber(analyzerAnswerSeconds) + " s";
        default: return "is no longer linked";
    }
}

// The optional holds a message only on failure, so callers treat it as true for failed. Every
// command goes over the level link.
std::optional<std::string> execute(Tester& tester, const std::string& command) {
    const auto result =
        analyzer(tester).execute(tester.state.instruments.soundLevelLink, command, analyzerAnswerSeconds);
    if (result == analyzerResult::ok) return std::nullopt;
    return "The sound analyzer " + resultText(result) + " at " + command + ".";
}

std::optional<std::string> setItem(Tester& tester, std::int32_t link, const char* item) {
    if (analyzer(tester).setItem(link, item) == analyzerResult::ok) return std::nullopt;
    return std::string("The sound analyzer would not link its item ") + item + ".";
}

void closeSoundLinks(Tester& tester) {
    auto& instruments = tester.state.instruments;
    for (std::int32_t* link : {&instruments.soundLevelLink, &instruments.soundSpectrumLink}) {
        // Each id is reset to 0 whether or not it was open, so a second call closes nothing twice.
        if (*link != 0) analyzer(tester).closeLink(*link);
        *link = 0;
    }
}

bool linkAndConfigure(Tester& tester) {
    auto& instruments = tester.state.instruments;
    closeSoundLinks(tester);
    for (std::int32_t* link : {&instruments.soundLevelLink, &instruments.soundSpectrumLink})
        if (analyzer(tester).openLink(application, topic, *link) != analyzerResult::ok) return false;
    // The && short-circuits: configuration runs only after the window was hidden, and linking
    // succeeds only when neither step returned a message.
    return !execute(tester, "[Hide Window]") && !configureSoundAnalyzer(tester);
}

std::int32_t request(Tester& tester, std::int32_t link, std::string& reply) {
    return analyzer(tester).request(link, reply, analyzerAnswerSeconds);
}

// A reading not taken leaves no level behind that could pass for a new one.
SoundReading notTaken(Tester& tester, SoundReading why) {
    // Only the wideband entry is reset; the band entries keep their earlier values.
    tester.state.instruments.soundLevel[0] = noSound;
    return why;
}

SoundReading refusedRequest(Tester& tester, std::int32_t result) {
    return notTaken(tester, result == analyzerResult::timedOut ? SoundReading::hung : SoundReading::failed);
}

}  // namespace

void startSoundAnalyzer(Tester& tester) {
    auto& state = tester.state;
    state.instruments.soundBandName = bandNames;
    std::int32_t task = 0;
    const auto launched = analyzer(tester).launch(analyzerProgram, task);
    if (launched == analyzerResult::ok) {
        waitSeconds(tester.host, launchGraceSeconds);
        // A launch reported as ok that leaves no task after the grace period turns sound off
        // without offering a retry.
        if (task == 0) {
            int style = style::ok;
            showMessage(tester, "Could not start the sound analyzer program.  Sound is being turned off.", "ERROR!",
                        style);
            state.installation.soundEnabled = false;
            return;
        }
    }
    // The operator may start the analyzer by hand and retry: the launch is not repeated.
    bool linked = launched == analyzerResult::ok && linkAndConfigure(tester);
    while (!linked) {
        closeSoundLinks(tester);
        // An analyzer that knows why it cannot run (its input cannot be opened) says so first: the
        // operator fixes the input rather than looking for a program that is not missing.
        const std::string why = analyzer(tester).whyNotRunning();
        int style = style::retryCancel;
        showMessage(tester,
                    (why.empty() ? std::string() : "The sound analyzer cannot open its input: " + why + ".\n") +
                        "Run the SpecRTA software and then hit retry\nOR\nhit cancel to turn off sound sampling until "
                        "the ZDQ-K4 control software is restarted.",
                    "SpecRTA Software not running!", style);
        // showMessage returns the operator's answer through style.
        if (style != answer::retry) {
            state.installation.soundEnabled = false;
            return;
        }
        linked = linkAndConfigure(tester);
    }
}

std::optional<std::string> configureSoundAnalyzer(Tester& tester) {
    const auto& state = tester.state;
    const std::string weighting = formatNumber(state.defaults.soundWeighting, "0");
    // The first refused command ends the call. Since [Run] comes only after all settings and both
    // items, a refusal leaves the analyzer without it.
    for (const std::string& command :
         {std::string("[Stop]"), std::string("[Enable Mic Compensation]"), std::string("[Set Channel Left]"),
          "[Set Mic Compensation File " + state.installation.installDir + "\\SN" +
              formatNumber(state.defaults.micSerialNumber, "0") + ".MIC]",
          std::string("[File Open c:\\specrta\\cal\\left-m5x.cal]"), std::string("[Set Octave 3]"),
          "[Set Spectrum Weighting " + weighting + "]", "[Set Wideband Weighting " + weighting + "]"}) {
        if (auto failure = execute(tester, command)) return failure;
    }
    const auto& instruments = state.instruments;
    if (auto failure = setItem(tester, instruments.soundLevelLink, levelItem)) return failure;
    if (auto failure = setItem(tester, instruments.soundSpectrumLink, spectrumItem)) return failure;
    if (auto failure = execute(tester, "[Run]")) return failure;
    // The first values after [Run] are fetched and let go: the analyzer settles on them.
    for (int i = 0; i < 2; ++i) {
        std::string reply;
        for (std::int32_t link : {instruments.soundLevelLink, instruments.soundSpectrumLink}) {
            if (const auto result = request(tester, link, reply); result != analyzerResult::ok)
                return "The sound analyzer " + resultText(result) + " when asked for its first values.";
        }
        waitSeconds(tester.host, settleSeconds);
    }
    return std::nullopt;
}

SoundReading readSound(Tester& tester, int slot, double when) {
    auto& instruments = tester.state.instruments;
    const auto path = soundFilePath(tester.state.installation.installDir, slot);
    std::string level, spectrum;
    // The header belongs to the test from its first reading, whatever that reading gives.
    try {
        // The header is written only when the file does not yet exist, so later readings of the
        // same test add lines under the first header.
        if (!std::filesystem::exists(path)) appendSoundRecord(path, soundHeaderLine(bandNames));
    } catch (const FileWriteError&) {
        return notTaken(tester, SoundReading::failed);
    }
    // Five pauses of 0.5 s around the two requests give the 2.5 s minimum of a reading.
    waitSeconds(tester.host, settleSeconds);
    if (const auto result = request(tester, instruments.soundLevelLink, level); result != analyzerResult::ok)
        return refusedRequest(tester, result);
    waitSeconds(tester.host, settleSeconds);
    waitSeconds(tester.host, settleSeconds);
    if (const auto result = request(tester, instruments.soundSpectrumLink, spectrum); result != analyzerResult::ok)
        return refusedRequest(tester, result);
    waitSeconds(tester.host, settleSeconds);
    waitSeconds(tester.host, settleSeconds);

    // Only the number goes into the comma-separated files: a reply with a comma, a line break
    // or nothing at all in it must not break their records.
    const std::string wideband = leadingNumberText(level);
    if (wideband.empty()) return notTaken(tester, SoundReading::failed);
    // The new values are built in a copy and stored only after the record is written. A failed
    // write leaves soundLevel as it was, apart from the no-sound mark.
    auto levels = instruments.soundLevel;
    levels[0] = wideband;
    std::string line = printForm(when) + "," + wideband;
    const int bands = readSpectrumBands(spectrum, levels);
    // Each band goes through numericValue and printForm, so only numbers reach the file. The loop
    // runs from index 1 up to the count readSpectrumBands returns.
    for (int band = 1; band <= bands; ++band) line += "," + printForm(numericValue(levels[band]));
    try {
        appendSoundRecord(path, line);
    } catch (const FileWriteError&) {
        return notTaken(tester, SoundReading::failed);
    }
    instruments.soundLevel = levels;
    return SoundReading::taken;
}

void stopSoundAnalyzer(Tester& tester) {
    // An analyzer that fails one of them would only fail the others after their time-out.
    for (const char* command : {"[Show Window]", "[Stop]", "[Exit Application]"})
        if (execute(tester, command)) break;
    closeSoundLinks(tester);
}

}  // namespace gt
