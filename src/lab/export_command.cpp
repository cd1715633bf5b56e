/*
 * Handles the windowless export command. parseExportCommand turns the words after "export" into
 * ExportOptions and records the first problem in error. runExport then finds and reads the test,
 * picks its units and writes one file, reporting to the given streams. --help returns at once with
 * error empty, whatever else is missing. Units come from --si or from the installation's
 * dflt-m5.inp.
 */
#include "lab/export_command.h"

#include "core/command_line.h"
#include "core/errors.h"
#include "core/item_reader.h"
#include "core/text_file.h"
#include "lab/test_export.h"

namespace gt {

bool isExportCommand(int argc, char** argv) { return argc > 1 && std::string(argv[1]) == "export"; }

ExportOptions parseExportCommand(int argc, char** argv) {
    ExportOptions options;
    CommandLine line(argc, argv);
    // The first word is skipped; isExportCommand has already checked that it is "export".
    line.next();  // "export"
    while (options.error.empty() && line.next()) {
        const auto& name = line.name();
        if (name == "--help") {
            options.help = true;
            return options;
        }
        if (name == "--si") {
            options.si = true;
        } else if (name == "--csv" || name == "--hdf5" || name == "--install-dir") {
            // value() can set options.error itself and return nothing, which ends the loop.
            const auto value = line.value(options.error);
            if (!value) break;
            // An empty value records the error but is still stored; the loop then stops because
            // error is no longer empty.
            if (value->empty()) options.error = "the option " + name + " needs a value";
            if (name == "--csv") options.csv = *value;
            if (name == "--hdf5") options.hdf5 = *value;
            if (name == "--install-dir") options.installDir = *value;
        } else if (name.starts_with("-")) {
            options.error = "unknown option " + line.word();
        } else if (options.test.empty()) {
            // The first bare word is the test; any later bare word is an error.
            options.test = name;
        } else {
            options.error = "one test at a time: " + line.word() + " follows " + options.test;
        }
    }
    if (!options.error.empty()) return options;
    if (options.test.empty())
        options.error = "which test? (gear-tester export TEST --csv FILE)";
    else if (options.csv.empty() == options.hdf5.empty())
        options.error = "give one of --csv FILE or --hdf5 FILE";
    return options;
}

std::string exportUsage() {
    return "usage: gear-tester export TEST --csv FILE [--si] [--install-dir DIR]\n"
           "       gear-tester export TEST --hdf5 FILE [--si] [--install-dir DIR]\n"
           "  TEST               a test of stp_location.inp, or M1 for the test in the working files\n"
           "  --csv FILE         one row per record, times in ISO 8601, a header row of quantities and units\n"
           "  --hdf5 FILE        one dataset per quantity with its unit, the set-up, notes and event log\n"
           "  --si               SI units (mm, N-m, degrees C) whatever the installation uses\n"
           "  --install-dir DIR  the installation folder\n";
}

bool installationIsMetric(const std::filesystem::path& installDir) {
    const auto path = installDir / "dflt-m5.inp";
    // A missing defaults file counts as English (inch) units.
    if (!fileExists(path)) return false;
    const auto lines = readLines(path);
    // Only a first line of exactly "metric" counts, so "Metric" means English units.
    return !lines.empty() && lines.front() == "metric";
}

int runExport(const ExportOptions& options, const std::filesystem::path& installDir, DataFileWriter& writer,
              std::ostream& out, std::ostream& err) {
    try {
        const auto stem = findTestFiles(installDir, options.test);
        if (!stem) {
            err << "gear-tester: no records of the test " << options.test << " in " << installDir.string() << "\n";
            return 1;
        }
        auto test = readStoredTest(*stem);
        // --si forces metric; otherwise the installation file decides. The || is evaluated before
        // the ?:.
        const auto units = options.si || installationIsMetric(installDir) ? UnitSystem::metric : UnitSystem::inch;
        convertUnits(test, units);
        // CSV is written when given, so HDF5 is only written when csv is empty.
        if (!options.csv.empty()) {
            writeCsvExport(test, options.csv);
            out << options.test << ": " << test.times.size() << " records written to " << options.csv.string() << "\n";
        } else {
            writer.write(options.hdf5, hdf5Description(test, units));
            out << options.test << ": " << test.times.size() << " records written to " << options.hdf5.string() << "\n";
        }
        return 0;
    } catch (const std::exception& error) {
        err << "gear-tester: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace gt
