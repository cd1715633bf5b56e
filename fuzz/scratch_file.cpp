/*
 * Writes fuzz input bytes to a named file in one temporary folder shared by the whole process,
 * replacing earlier content, and returns its path. A failed write throws.
 */
#include "scratch_file.h"

#include <fstream>
#include <stdexcept>

#include "support/temp_dir.h"

namespace gt::fuzz {

std::filesystem::path scratchFile(std::string_view bytes, const std::string& name) {
    static const testing::TempDir folder;
    const auto path = folder / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
    return path;
}

}  // namespace gt::fuzz
