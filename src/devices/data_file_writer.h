#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace gt {

// A self-describing data file (HDF5) of named datasets in named groups, each dataset and group
// with text attributes: what the lab's export hands to the data file library.
struct DataAttribute {
    std::string name;
    std::string text;
};

// Numbers (64-bit floating point, NaN where nothing was measured) or, with `isText`, texts.
struct DataSet {
    std::string name;
    std::vector<double> numbers;
    std::vector<std::string> texts;
    std::vector<DataAttribute> attributes;
    bool isText = false;
};

struct DataGroup {
    std::string name;
    std::vector<DataAttribute> attributes;
    std::vector<DataSet> datasets;
};

struct DataFile {
    std::vector<DataAttribute> attributes;  // of the root group
    std::vector<DataGroup> groups;
};

// The library could not write the file; the message names the file and the library's reason.
struct DataFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class DataFileWriter {
public:
    virtual ~DataFileWriter() = default;
    // Writes the whole file at `path`, replacing one there: a file that fails half-way is
    // removed. Throws DataFileError.
    virtual void write(const std::filesystem::path& path, const DataFile& file) = 0;
};

// Where the program has no data file library.
class MissingDataFileWriter : public DataFileWriter {
public:
    void write(const std::filesystem::path& path, const DataFile&) override {
        throw DataFileError("cannot write " + path.string() + ": this program has no HDF5 library");
    }
};

}  // namespace gt
