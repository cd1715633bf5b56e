/*
 * Builds the files that the lab tests read, using the program's own record writers. writeTestFiles
 * lays down the set-up, full, run and log files of one test under a stem, each ending its lines in
 * CRLF. ArchivedTestFolder makes an installation whose location list points T17 at its archive
 * folder and writes T17's files there. commandOutput runs a shell command and captures its
 * standard output and exit status.
 */
#include "lab/lab_fixture.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "core/record_files.h"
#include "core/serial_date.h"
#include "testrun/setup_files.h"

namespace gt::testing {

void writeTestFiles(const TempDir& dir, const std::string& stem, const std::string& name) {
    // Each row holds a left and a right value. Rows 1 to 3 become the catalogue's "32/32 teeth, DP
    // 8/8, PA 20/20", and the first value of row 6 is the torque of 100 that readers of the set-up
    // check.
    TestSetupTable setup{};
    setup[0] = {name, "smith"};
    setup[1] = {"32", "32"};
    setup[2] = {"8", "8"};
    setup[3] = {"20", "20"};
    setup[4] = {"steel", "bronze"};
    setup[5] = {"4.000", "1000"};
    setup[6] = {"100", "10"};
    std::string stp;
    // The three lines after the set-up rows are read back as the test's end-of-test notes.
    for (const auto& line : setupFileLines(setup)) stp += line + "\r\n";
    dir.write(stem + ".stp", stp + "1/5/2026\r\njones\r\nOil dark.\r\n");

    const double start = serialFromDateTime({2026, 1, 5, 12, 0, 0});
    // Serial dates count days, so a minute is 1/1440 of a day.
    const double minute = 1.0 / 1440;
    std::string full = fullHeaderLine(true) + "\r\n";
    std::string run = runHeaderLine(false) + "\r\n";
    // The three readings fall at the start and one and two minutes after it, with 0, 1000 and 2000
    // cycles and a wear of 0, 0.01 and 0.02.
    for (int i = 0; i < 3; ++i) {
        FullRecord record;
        record.dateTime = start + i * minute;
        record.encoderDifference = 10 + i;
        record.wear = 0.01 * i;
        record.leftTorque = 100;
        record.leftCurrent = 2.5;
        record.rightTorque = -95;
        record.rightCurrent = 2.25;
        record.irTemperature = 212;
        record.secondTemperature = 0;
        record.soundLevel = "0.0";
        record.cycles = FullRecord::Cycles{1000.0 * i, 0.01 * i};
        full += fullRecordLine(record) + "\r\n";
        if (i == 0) continue;  // the seal-torque pause has no run record
        RunRecord runRecord;
        runRecord.dateTime = record.dateTime;
        runRecord.wear = record.wear;
        // This gives efficiencies of 95 and 96 for readings 1 and 2.
        runRecord.efficiencyPercent = 94 + i;
        runRecord.irTemperature = record.irTemperature;
        runRecord.soundLevel = "0.0";
        run += runRecordLine(runRecord) + "\r\n";
    }
    dir.write(stem + ".ful", full);
    dir.write(stem + ".run", run);
    // The last event is the operator's Stop, which the catalogue reads as stoppedByOperator.
    dir.write(stem + ".log", "2026-01-05T11:58:00\ttest\tTest " + name +
                                 " started by smith\r\n2026-01-05T12:02:00\toperator\tStop\r\n");
}

ArchivedTestFolder::ArchivedTestFolder() {
    std::filesystem::create_directories(installDir / archive);
    // The list gives a Windows path whose last two folders match `archive`, and the tests expect
    // it to resolve to that folder under installDir.
    installDir.write("stp_location.inp", "\"T17\", \"C:\\gear_tester\\1-2026\\T17\\\"\r\n");
    // The first line, "english", selects inch units; the export tests change it to "metric" to get
    // millimetres.
    installDir.write("dflt-m5.inp", "english\r\n2\r\n.001\r\n1\r\n.125\r\nno\r\n15831\r\n0\r\n");
    writeTestFiles(installDir, std::string(archive) + "T17", "T17");
}

std::string commandOutput(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // If popen fails, the output stays empty and the status is -1.
    if (!pipe) {
        status = -1;
        return output;
    }
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
    const int raw = pclose(pipe);
    // The status is the exit code only when the child exited normally; a child killed by a signal
    // gives -1, as a failed popen does.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

}  // namespace gt::testing
