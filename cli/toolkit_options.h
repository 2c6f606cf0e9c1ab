#pragma once
// The window toolkit's own options (Qt's -platform NAME, -style=NAME,
// -reverse and the like), which the window passes on to it; any other
// option is a usage error.

#include <string>
#include <vector>

// The first of `arguments` that is neither a toolkit option nor the value
// of one; null when there is none. `missingValue` tells an option whose
// value is missing from one that is unknown.
const std::string* firstForeignArgument(const std::vector<std::string>& arguments, bool& missingValue);
