#pragma once
// `--work-area ADDR[:SIZE]`: the board's RAM that the checksum routine may
// use while a job runs, ADDR hexadecimal, SIZE a count (DefaultWorkAreaSize
// when not given); and the area a job on an image can use.

#include <string>

#include "cli/job.h"
#include "flash/work_area.h"

struct FlashImage;

// False after a message that names `command`.
bool parseWorkAreaArgument(const char* command, const std::string& text, WorkArea& area);

// The work area of a job on `image` settled: a given one that cannot be used
// is refused (false, after a message that names `command`); a default one
// that cannot is dropped, saying why, and the job reads back instead.
bool settleWorkArea(const char* command, JobOptions& options, const FlashImage& image);
