#pragma once
// Reads Motorola S-record files into a flash image, line by line, checking
// every record before anything of it is used. S1 records carry 16-bit
// addresses; S2 and S3 records 16-bit ones below 10000, and above it the
// banked or the linear addresses of the flash pages (flash/load_address.h),
// one convention a file.

#include <cstddef>
#include <cstdint>

#include "flash/flash_image.h"

enum class SRecordFault : uint8_t {
    None,
    CannotOpen,
    CannotRead,
    NotARecord,      // the line does not start with "S"
    BadDigit,        // a character after the type is no hexadecimal digit
    CountMismatch,   // the line holds more or fewer digits than its count says
    CountTooSmall,   // a count below 3: no room for address and checksum
    BadChecksum,
    UnsupportedType, // S4, or no digit at all
    RunsPastEnd,     // a record whose bytes go on past FFFF, or past the end of its page
    OutsidePages,    // an S2 or S3 address of more than 16 bits in no flash page
    MixedConventions, // banked and linear addresses in one file
    TwoValues,       // one byte given two values, by its 16-bit address and by its page
    GivenTwice,      // one byte given two values under the same name
    ParameterBlock,  // a file to program that sets page 3D, not asked for
    RegisterBlock,   // a byte of the register block, 0000-03FF
    MonitorCode,     // a byte of the monitor's own code, F800-FFFF
    DataAfterEnd,    // a data record after the S7, S8 or S9 that ended the file
    NoData,          // a file to program that sets no byte
};

struct SRecordError {
    SRecordFault fault;
    int64_t line;    // counted from 1; 0 for the file as a whole
    char recordType; // the character after "S" of the rejected record
    // The address as the record wrote it: the record's (RunsPastEnd,
    // OutsidePages, MixedConventions, ParameterBlock, RegisterBlock,
    // MonitorCode, DataAfterEnd) or the byte's (TwoValues, GivenTwice).
    uint32_t address = 0;
    int systemError = 0;  // CannotOpen, CannotRead: the file layer's error number
    int64_t endLine = 0;  // DataAfterEnd: the line of the end record
};

// Clears the cells of `image`, then loads the file at `path`: S0, S5 and S6
// records are skipped, S1, S2 and S3 records loaded, and S7, S8 or S9 ends
// the data; the records after it are read and checked too, and a data record
// among them is refused (two files joined would program only the first). A
// record whose bytes would go on past FFFF, into the registers and RAM at
// 0000, or past the end of its page is refused; so is one that sets a byte
// of the register block or of the monitor's code, by any of the byte's
// names, and a byte given two values, under one name or under its two.
// Lines may end in CR LF, LF or CR, blank lines and trailing blanks
// are skipped. The file is read once, from its start; a line longer than any
// record is refused before the rest of it is read. On success the walk is set
// back to the image's start. At the first bad or unsupported record the image
// is left empty, the walk as it was, and `error` tells where and why.
bool loadSRecords(const char* path, FlashImage& image, SRecordError& error);

// As loadSRecords, from the `size` bytes at `bytes` in memory (a file's whole
// contents); CannotOpen and CannotRead never occur.
bool loadSRecordBytes(const uint8_t* bytes, size_t size, FlashImage& image, SRecordError& error);

// As loadSRecords, for a file to be programmed: one that sets no byte (an
// empty file, or one of S0 and S9 records alone) is refused as NoData, since
// programming it would only erase; one that sets any byte of page 3D is
// refused at that record as ParameterBlock unless `parameterBlock` asks for it.
bool loadProgramRecords(const char* path, FlashImage& image, SRecordError& error, bool parameterBlock = false);

// Writes "ETHERNET.s19, line 4: the checksum does not match." and the like.
void describeSRecordError(const char* path, const SRecordError& error, char* text, int size);

// True when the file's first bytes read as the head of an S-record ("S" and
// a digit), which tells an S-record file from a binary one.
bool looksLikeSRecordFile(const char* path);
