#pragma once
// The flash jobs: programming with its verification, erasing, and the upload
// of the monitor's memory. Each opens the target itself, after the checks of
// its file, and returns the exit status.

#include <string>

#include "cli/job.h"

int programJob(const JobOptions& options, const std::string& path, bool erase, bool verify);

enum class EraseKind : unsigned char { ProgramPages, ParameterBlock, AllFlash };
int eraseJob(const JobOptions& options, EraseKind kind);

int uploadJob(const JobOptions& options, const std::string& path);
