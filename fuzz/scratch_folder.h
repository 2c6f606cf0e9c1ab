#pragma once
// A folder of one fuzzing process under the system's temporary directory,
// for the files a target reads and writes; removed when the process ends.

#include <string>

// The folder's path, made at the first call.
const std::string& scratchFolder();
