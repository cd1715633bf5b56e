// The lab's views of a 1000-hour test and of a thousand archived tests: exporting a test of
// 60,000 records to CSV and to HDF5 (each under 1 s), and building the catalogue of 1,000
// archived tests of 60,000 records each (under 1 s); and the report PDF of that test.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/record_files.h"
#include "hdf5/hdf5_data_file_writer.h"
#include "lab/stored_test.h"
#include "lab/test_catalogue.h"
#include "lab/test_export.h"
#include "lab/test_report.h"
#include "testrun/setup_files.h"

namespace {

namespace fs = std::filesystem;

constexpr int records = 60000;
constexpr int archivedTests = 1000;

// A folder of one test of 60,000 records a minute apart, written by the program's own writers,
// and `archivedTests` copies of it listed in stp_location.inp.
struct LabFolder {
    fs::path root = fs::temp_directory_path() / ("gt-lab-bench-" + std::to_string(::getpid()));
    LabFolder() {
        fs::remove_all(root);
        fs::create_directories(root / "1-2026" / "T0");
        gt::TestSetupTable setup{};
        setup[0] = {"T0", "smith"};
        setup[1] = {"32", "32"};
        setup[4] = {"steel", "bronze"};
        setup[5] = {"4.000", "1000"};
        setup[6] = {"100", "1000"};
        std::ofstream(root / "1-2026/T0/T0.stp", std::ios::binary) << [&] {
            std::string text;
            for (const auto& line : gt::setupFileLines(setup)) text += line + "\r\n";
            return text;
        }();
        std::string full = gt::fullHeaderLine(true) + "\r\n";
        std::string run = gt::runHeaderLine(false) + "\r\n";
        for (int i = 0; i < records; ++i) {
            gt::FullRecord record;
            record.dateTime = 46027.5 + i / 1440.0;
            record.encoderDifference = 10 + i * 1e-3;
            record.wear = 1e-6 * i;
            record.leftTorque = 100.25;
            record.leftCurrent = 2.5;
            record.rightTorque = -95.5;
            record.rightCurrent = 2.25;
            record.irTemperature = 180 + i % 7;
            record.secondTemperature = 0;
            record.soundLevel = "0.0";
            record.cycles = gt::FullRecord::Cycles{1000.0 * i, 1e-6 * i};
            full += gt::fullRecordLine(record) + "\r\n";
            gt::RunRecord runRecord{record.dateTime, record.wear, 95.0, record.irTemperature, "0.0", std::nullopt};
            run += gt::runRecordLine(runRecord) + "\r\n";
        }
        std::ofstream(root / "1-2026/T0/T0.ful", std::ios::binary) << full;
        std::ofstream(root / "1-2026/T0/T0.run", std::ios::binary) << run;
        std::ofstream(root / "1-2026/T0/T0.log", std::ios::binary)
            << "2026-01-05T12:00:00\tstop\tGear wore past limit. Select Stop Test.\r\n";
        std::ofstream list(root / "stp_location.inp", std::ios::binary);
        for (int t = 0; t < archivedTests; ++t) {
            const std::string name = "T" + std::to_string(t);
            list << "\"" << name << "\", \"C:\\gear_tester\\1-2026\\" << name << "\\\"\r\n";
            if (t == 0) continue;
            fs::create_directories(root / "1-2026" / name);
            for (const char* extension : {".stp", ".ful", ".run", ".log"})
                // Linked, not copied: a thousand 1000-hour tests would take gigabytes.
                fs::create_hard_link(root / "1-2026/T0" / ("T0" + std::string(extension)),
                                     root / "1-2026" / name / (name + extension));
        }
    }
    ~LabFolder() { fs::remove_all(root); }
};

LabFolder& folder() {
    static LabFolder lab;
    return lab;
}

void BM_ExportCsv(benchmark::State& state) {
    auto& lab = folder();
    for (auto _ : state) {
        auto test = gt::readStoredTest(lab.root / "1-2026/T0/T0");
        gt::writeCsvExport(test, lab.root / "T0.csv");
    }
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

void BM_ExportHdf5(benchmark::State& state) {
    auto& lab = folder();
    gt::Hdf5DataFileWriter writer;
    for (auto _ : state) {
        auto test = gt::readStoredTest(lab.root / "1-2026/T0/T0");
        writer.write(lab.root / "T0.h5", gt::hdf5Description(test, gt::UnitSystem::inch));
    }
}
BENCHMARK(BM_ExportHdf5)->Unit(benchmark::kMillisecond);

void BM_CatalogueOfAThousandTests(benchmark::State& state) {
    auto& lab = folder();
    for (auto _ : state) {
        auto entries = gt::buildCatalogue(lab.root);
        if (entries.size() != archivedTests) state.SkipWithError("tests missing from the catalogue");
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(BM_CatalogueOfAThousandTests)->Unit(benchmark::kMillisecond);

// The report of the 1000-hour test: read back whole, its graphs thinned to their columns.
void BM_TestReport(benchmark::State& state) {
    auto& lab = folder();
    for (auto _ : state) {
        const auto path = gt::writeTestReport("T0", lab.root / "1-2026/T0/T0", gt::UnitSystem::inch);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_TestReport)->Unit(benchmark::kMillisecond);

}  // namespace
