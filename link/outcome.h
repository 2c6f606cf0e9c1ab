#pragma once
// What a transaction or sequence that a command started came to. It goes to
// whoever started it: the window makes a repaint or a notice of it, the
// command line a message and an exit status.

#include <cstdint>

enum class Transaction : uint8_t {
    // the debug transactions that end with data to show
    ReadRegisters,
    StopSequence, // registers, page and the instruction at PC after a stop report
    ListCode,
    DisplayMemory,
    WatchedValues, // the window's watch list after a stop (link/watch_list.h)
    // the flash sequences and the upload
    LoadFile, // the program file of "Program" and "Delete Program and program new"
    Programming,
    ProgramErase,
    ParameterBlockErase,
    Upload,
    // CRC-32s of ranges computed on the board (flash/board_checksums.h)
    Checksums,
    // a step over, run to or line step (link/stepping.h)
    Stepping,
    // the debug module's comparators read or written (link/comparators.h)
    DebugModule,
    // the window's watchpoint armed, and why the program stopped, read after
    // the stop while it is (link/window_watchpoint.h)
    Watchpoint,
    StopReason,
};

// A debug transaction ends with data to show; the rest are sequences of several.
inline bool bringsData(Transaction transaction) { return transaction <= Transaction::WatchedValues; }

enum class OutcomeKind : uint8_t {
    Done,
    BoardError, // the board's error code, and where
    FileFault,  // the file could not be read or written, or a record is bad
    TimedOut,   // the board's reply did not come within the sequence's limit
    Refused,    // what the board holds leaves no room for the change; the code says why
};

// Why a stepping sequence ended: what a front end tells, a debugger's stop reason.
enum class SteppingEnd : uint8_t {
    Arrived,    // where it went: past the instruction or the call, at the destination, at a line
    Halted,     // Halt, an interruption or its time limit stopped it before
    Elsewhere,  // the board stopped on its own before: a BGND, another breakpoint
    BoardReset, // the board reset itself (its watchdog: the stop status 0C)
    NoComparator, // every comparator that stops at an address is the user's: one must be cleared
};

struct Outcome {
    Transaction transaction;
    OutcomeKind kind;
    // BoardError: the error code; for an upload, the byte that came where
    // the reply tail had another; for checksums, 0 when the routine stopped
    // otherwise than at its end.
    uint8_t code = 0;
    // Programming: the block refused; Upload: the read whose reply failed.
    uint16_t address = 0;
    // An erase: the page.
    uint8_t page = 0;
    // Upload: the byte of the reply tail, from 0; -1 when a bare tail came
    // where the block's data were due.
    int32_t position = 0;
    // LoadFile of S-records: the line, from 1 (0 for the file as a whole),
    // the loader's fault and the record type it rejected.
    int64_t line = 0;
    uint8_t fault = 0;
    char recordType = 0;
    // Upload, FileFault: the system's error number of the failed write.
    int systemError = 0;
    // Stepping: why it ended, and where it went beyond one instruction (a
    // run-to's destination, the return of a call stepped over); -1 when it
    // was one instruction.
    SteppingEnd steppingEnd = SteppingEnd::Arrived;
    int32_t aim = -1;
};
