#pragma once
// The flash jobs: programming with its verification, verifying alone,
// erasing, reading the flash pages into a file, and the upload of the
// monitor's memory. Each opens the target itself, after the checks of
// its file, and returns the exit status.

#include <cstdint>
#include <string>
#include <vector>

#include "cli/job.h"
#include "cli/page_file.h"

struct ProgramChoices {
    bool erase = true;  // the program pages first (and page 3D with parameterBlock)
    bool verify = true; // every programmed byte read back
    // An image that sets a byte of page 3D is refused without it; with it,
    // page 3D is erased and programmed too.
    bool parameterBlock = false;
    // With a work area: every page erased and programmed, none left as it is.
    bool force = false;
};
int programJob(const JobOptions& options, const std::string& path, const ProgramChoices& choices);

// Reads back every byte the file at `path` sets, in every page, and names the
// first that differs (exit 1); nothing is erased or programmed.
int verifyJob(const JobOptions& options, const std::string& path);

// The flash pages named (in page order; 3C-3F when none is), the monitor's
// region F800-FFFF left out, into the file at `path`, replaced only when the
// whole read succeeded.
int readJob(const JobOptions& options, const std::string& path, const std::vector<uint8_t>& pages,
            PageFileFormat format);

enum class EraseKind : unsigned char { ProgramPages, ParameterBlock, AllFlash };
int eraseJob(const JobOptions& options, EraseKind kind);

int uploadJob(const JobOptions& options, const std::string& path);
