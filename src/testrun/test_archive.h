#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/tester.h"

namespace gt {

// The most backlash passes a test can have taken: what is looked for when this run set up none.
inline constexpr int mostBacklashFiles = 199;

// Archives the test set up now (its name in testSetup) at its end: lists it in stp_location.inp,
// builds m1.one with client2.yes (with the cycles the main window showed, or those of the last
// record when it shows none), copies its working files to the network store when one is
// named, and moves them into the test's archive folder under the test's name. The backlash and
// transmission-error files looked for are those of the passes taken in this run, or m1-1 to
// m1-199 when no pass was set up in it. Before the files move, the test's report is made where
// the start-up handed down its hook (TestRunHooks::reportTest).
void archiveTestFiles(Tester& tester);

// The same for a test of that name recovered after the program went away, whose backlash and
// transmission-error files run from m1-1 to m1-`backlashFileCount`. Its m1.one takes the cycles
// from the last record of m1.ful: nothing on the screen shows them.
void archiveTestFiles(Tester& tester, const std::string& testName, int backlashFileCount);

// The network store's folder on this machine, as net_store_location.inp names it; none when it
// names none. Throws FileReadError when the file exists but cannot be read.
std::optional<std::filesystem::path> networkStoreFolder(const TesterState& state);

// What m1.arc holds while a test is being archived: enough to finish the archiving the same way
// after a kill at any point of it.
struct ArchiveNote {
    std::string testName;
    std::string folderText;  // as the location list names it
    int backlashFileCount = 0;
    std::string cyclesText;  // for m1.one
};

// Finishes an archiving that m1.arc says was cut short: every file still under its working name
// joins the folder it was going to, a temporary copy left behind is made again and put in
// place, and m1.arc goes last. Returns what m1.arc said; none when there is no such archiving.
std::optional<ArchiveNote> finishInterruptedArchive(Tester& tester);

}  // namespace gt
