#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "devices/device_errors.h"

// The errors of the device layers (ControllerError, AcquisitionError) come with them.

namespace gt {

// A file could not be opened or held less than its reader asked for.
struct FileReadError : std::runtime_error {
    FileReadError(std::filesystem::path file, const std::string& what)
        : std::runtime_error(what), path(std::move(file)) {}
    std::filesystem::path path;
};

// A file could not be created, written, flushed or put in place. Records and settings are never
// dropped quietly: the writer always raises this.
struct FileWriteError : std::runtime_error {
    FileWriteError(std::filesystem::path file, const std::string& what)
        : std::runtime_error(what), path(std::move(file)) {}
    std::filesystem::path path;
};

}  // namespace gt
