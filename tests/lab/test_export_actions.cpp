#include <gtest/gtest.h>

#include <string>

#include "hdf5/hdf5_data_file_writer.h"
#include "lab/export_actions.h"
#include "lab/lab_fixture.h"
#include "support/chooser_answerer.h"
#include "support/message_answerer.h"
#include "support/tester_fixture.h"

namespace gt {
namespace {

// Saved Graphs > Export: the test chosen as for a graph, archived or the working one, written to
// the pictures folder; a name with no files is refused.
struct SavedGraphsExport : ::testing::Test, testing::TesterFixture {
    SavedGraphsExport() {
        devices.dataFileWriter = &writer;
        installDir.write("stp_location.inp", "\"T17\", \"C:\\gear_tester\\1-2026\\T17\\\"\r\n");
        testing::writeTestFiles(installDir, "1-2026/T17/T17", "T17");
        testing::writeTestFiles(installDir, "m1", "T18");
    }
    Hdf5DataFileWriter writer;
};

TEST_F(SavedGraphsExport, WritesTheChosenTestToThePicturesFolder) {
    struct Case {
        std::string name;
        ExportFormat format;
        std::string file;     // in pictures/; empty: none is written
        std::string message;  // the start of what the operator is told
    };
    const Case cases[] = {
        {"T17", ExportFormat::csv, "T17.csv", "T17 was exported to "},
        {"M1", ExportFormat::csv, "M1.csv", "M1 was exported to "},
        {"T17", ExportFormat::hdf5, "T17.h5", "T17 was exported to "},
        {"T99", ExportFormat::csv, "", "T99 NOT FOUND"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + c.file);
        const auto chooser = testing::answerChooser(tester, {c.name});
        const auto messages = testing::answerEveryMessage(tester);
        exportChosenTest(tester, c.format);
        ASSERT_EQ(messages->size(), 1u);
        EXPECT_EQ(messages->front().text.substr(0, c.message.size()), c.message) << messages->front().text;
        if (c.file.empty()) continue;
        ASSERT_TRUE(installDir.exists("pictures/" + c.file));
        if (c.format == ExportFormat::csv)
            // Three records of the working test and of the archived one alike.
            EXPECT_EQ(installDir.read("pictures/" + c.file).substr(0, 34), "Time (ISO 8601),Encoder difference");
    }
}

}  // namespace
}  // namespace gt
