#pragma once
// `--work-area ADDR[:SIZE]`: the board's RAM that the checksum routine may
// use while a job runs, ADDR hexadecimal, SIZE a count (DefaultWorkAreaSize
// when not given).

#include <string>

#include "flash/work_area.h"

struct FlashImage;

// False after a message that names `command`.
bool parseWorkAreaArgument(const char* command, const std::string& text, WorkArea& area);

// The refusal of `area` for a job on `image` (null: none), as a message that
// names `command`; true when it was refused.
bool refuseWorkArea(const char* command, const WorkArea& area, const FlashImage* image);
