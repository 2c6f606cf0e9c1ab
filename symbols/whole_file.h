#pragma once
// A file read whole into memory through the file layer (which refuses what
// is no regular file), no larger than a bound: a larger file is refused
// unread, and one that grows past the bound while it is read is refused too.

#include <cstdint>
#include <vector>

enum class WholeFileRead : uint8_t { Read, CannotOpen, CannotRead, TooLarge };

// The bytes of the file at `path`, at most `maxBytes`. At CannotOpen and
// CannotRead `systemError` holds the file layer's error number.
WholeFileRead readWholeFile(const char* path, int64_t maxBytes, std::vector<char>& bytes, int& systemError);
