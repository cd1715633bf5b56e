#pragma once

#include "devices/data_file_writer.h"

namespace gt {

// Data files on Debian's HDF5 library (libhdf5, the C interface): a group per DataGroup, a
// one-dimensional dataset per DataSet (64-bit IEEE floats, or variable-length UTF-8 strings),
// attributes as variable-length UTF-8 strings.
class Hdf5DataFileWriter : public DataFileWriter {
public:
    Hdf5DataFileWriter();
    void write(const std::filesystem::path& path, const DataFile& file) override;
};

}  // namespace gt
