/*
 * Writes a DataFile as HDF5 in a fixed order: the file's attributes, then for each group its
 * attributes and its datasets, with each dataset's attributes after its data. Every library
 * identifier is held by a Handle, so identifiers close in reverse order of creation as scopes end,
 * including when DataFileError is thrown partway through. write builds the whole file under a
 * ".tmp" name and only renames it onto the wanted path once writeFile has returned.
 */
#include "hdf5/hdf5_data_file_writer.h"

#include <hdf5.h>

#include <system_error>

namespace gt {

namespace {

// One HDF5 identifier, closed by its own close call when it goes.
class Handle {
public:
    // A negative id is the library's failure result, so a Handle is never left owning one; the
    // destructor's own check only skips moved-from handles.
    Handle(hid_t id, herr_t (*close)(hid_t), const std::string& what) : id_(id), close_(close) {
        if (id_ < 0) throw DataFileError(what);
    }
    ~Handle() {
        if (id_ >= 0) close_(id_);
    }
    // The source gets -1 so that only the new owner closes the id; copying is deleted because two
    // copies would close the same id twice.
    Handle(Handle&& other) noexcept : id_(other.id_), close_(other.close_) { other.id_ = -1; }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    hid_t operator*() const { return id_; }

private:
    hid_t id_;
    herr_t (*close_)(hid_t);
};

// Every herr_t status the writer checks counts as failed when negative; there are no
// partial-success cases.
void check(herr_t status, const std::string& what) {
    if (status < 0) throw DataFileError(what);
}

Handle utf8StringType() {
    // With variable size, each element is a pointer to NUL-terminated text rather than a
    // fixed-width field, so texts of any length share one type.
    Handle type(H5Tcopy(H5T_C_S1), H5Tclose, "cannot make a string type");
    check(H5Tset_size(*type, H5T_VARIABLE), "cannot make a string type");
    check(H5Tset_cset(*type, H5T_CSET_UTF8), "cannot make a string type");
    return type;
}

// The pointers borrow the strings' own buffers and stay valid only while `texts` is alive and
// unchanged, which holds across the single write that uses them.
std::vector<const char*> pointersTo(const std::vector<std::string>& texts) {
    std::vector<const char*> pointers;
    pointers.reserve(texts.size());
    for (const auto& text : texts) pointers.push_back(text.c_str());
    return pointers;
}

void writeAttribute(hid_t owner, const DataAttribute& attribute) {
    const std::string what = "cannot write the attribute " + attribute.name;
    const Handle type = utf8StringType();
    const Handle space(H5Screate(H5S_SCALAR), H5Sclose, what);
    const Handle handle(H5Acreate2(owner, attribute.name.c_str(), *type, *space, H5P_DEFAULT, H5P_DEFAULT), H5Aclose,
                        what);
    // For a variable-length string type the write buffer is an array of char pointers; a scalar
    // attribute needs one, so the address of that one pointer is passed.
    const char* text = attribute.text.c_str();
    check(H5Awrite(*handle, *type, &text), what);
}

void writeDataSet(hid_t group, const DataSet& set) {
    const std::string what = "cannot write the dataset " + set.name;
    const bool texts = set.isText;
    // The dataspace extent is the element count, for example three texts give a one-dimensional
    // space of size 3.
    const hsize_t size = texts ? set.texts.size() : set.numbers.size();
    const Handle space(H5Screate_simple(1, &size, nullptr), H5Sclose, what);
    if (texts) {
        const Handle type = utf8StringType();
        const Handle handle(H5Dcreate2(group, set.name.c_str(), *type, *space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT),
                            H5Dclose, what);
        const auto pointers = pointersTo(set.texts);
        check(H5Dwrite(*handle, *type, H5S_ALL, H5S_ALL, H5P_DEFAULT, pointers.data()), what);
        for (const auto& attribute : set.attributes) writeAttribute(*handle, attribute);
    } else {
        // The file stores little-endian 64-bit floats while memory holds native doubles; the
        // library converts during the write.
        const Handle handle(
            H5Dcreate2(group, set.name.c_str(), H5T_IEEE_F64LE, *space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT),
            H5Dclose, what);
        // An empty numeric dataset is still created with extent 0, but no write is made for it.
        if (size > 0)
            check(H5Dwrite(*handle, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, set.numbers.data()), what);
        for (const auto& attribute : set.attributes) writeAttribute(*handle, attribute);
    }
}

// Truncate mode replaces any file already at `path`, so a temporary left behind by an earlier run
// is overwritten.
void writeFile(const std::filesystem::path& path, const DataFile& file) {
    const Handle handle(H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT), H5Fclose,
                        "cannot create " + path.string());
    for (const auto& attribute : file.attributes) writeAttribute(*handle, attribute);
    for (const auto& group : file.groups) {
        // Each group's handle closes at the end of its loop pass, before the next group is made.
        const Handle groupHandle(H5Gcreate2(*handle, group.name.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT),
                                 H5Gclose, "cannot make the group " + group.name);
        for (const auto& attribute : group.attributes) writeAttribute(*groupHandle, attribute);
        for (const auto& set : group.datasets) writeDataSet(*groupHandle, set);
    }
    // A failing flush raises here, inside the temporary's try block, so the file is never renamed
    // into place.
    check(H5Fflush(*handle, H5F_SCOPE_GLOBAL), "cannot flush " + path.string());
}

}  // namespace

// The library's own error printing would go to standard error behind the program's back: the
// program says what failed itself.
Hdf5DataFileWriter::Hdf5DataFileWriter() { H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr); }

void Hdf5DataFileWriter::write(const std::filesystem::path& path, const DataFile& file) {
    // Written beside its place and renamed over it: a failure leaves no half file under the name.
    auto temporary = path;
    temporary += ".tmp";
    try {
        // On failure the partial temporary is removed (its own error is ignored), and the message
        // is prefixed with the final path rather than the temporary one.
        writeFile(temporary, file);
    } catch (const DataFileError& error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw DataFileError(path.string() + ": " + error.what());
    }
    std::error_code error;
    // The rename replaces an existing file at `path`; until this point the old file, if any, is
    // untouched.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw DataFileError("cannot put " + path.string() + " in place: " + error.message());
    }
}

}  // namespace gt
