#pragma once
// The program icon as a Windows icon file (.ico), which the programs' resource
// script puts into harnox.exe and harnox-sim.exe for Explorer and the taskbar.

#include <string>
#include <vector>

// The bytes of an .ico file holding the program icon at each of `sizes`
// (16 to 256), as drawProgramIcon draws it: 32-bit images with alpha and the
// mask of their transparent pixels, for whoever draws without alpha.
std::string windowsIconFile(const std::vector<int>& sizes);
