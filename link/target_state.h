#pragma once
// The record of target data and transaction state that the commands, the
// reply parser, the views and the flash sequences share.

#include <cstdint>

// How the reply parser reads the next byte.
enum class ReplyState : uint8_t {
    // tail-reading states
    Idle,
    AwaitPromptForPage,
    AwaitPromptForCodeByte,
    ArmBreakpoint1,
    ArmBreakpoint2,
    Programming,
    // data states
    AwaitPartId,
    AwaitRegisters,
    AwaitStopRegisters,
    AwaitPage,
    AwaitCodeByte,
    AwaitListing,
    AwaitMemoryDump,
    SwallowReplyByte,
    // erase states
    EraseIssue,
    EraseAdvance,
    EraseParameterIssue,
    EraseParameterDone,
    // upload states
    UploadBlock,
    UploadSkip,
    UploadTail,
    // a frame script's states (link/frame_script.h)
    ScriptData,
    ScriptTail,
    // the board's checksum routine runs (flash/board_checksums.h)
    ChecksumRun,
};
constexpr int ReplyStateCount = static_cast<int>(ReplyState::ChecksumRun) + 1;

// The registers as the monitor sends them, 16-bit values high byte first.
constexpr int RegisterBlockSize = 11;
struct RegisterBlock {
    uint8_t bytes[RegisterBlockSize];
};
constexpr int SpOffset = 0;
constexpr int PcOffset = 2;
constexpr int IyOffset = 4;
constexpr int IxOffset = 6;
constexpr int DOffset = 8;
constexpr int CcrOffset = 10;

// The three bytes that end every monitor reply: error code, status, prompt.
struct ReplyTail {
    static constexpr uint8_t NoError = 0xE0;
    static constexpr uint8_t Done = 0x00;
    static constexpr uint8_t Prompt = 0x3E;
};
// 0xE1 to 0xE6 and 0xE9.
bool isErrorCode(uint8_t code);
// 0x02 (halted), 0x04 (stepped), 0x08 (breakpoint), 0x0C (reset).
bool isStopStatus(uint8_t status);
// The stop report of a Halt.
constexpr uint8_t StopStatusHalted = 0x02;
// The stop report of a board that reset itself (its watchdog).
constexpr uint8_t StopStatusReset = 0x0C;
// The stop report of the debug module's comparators, a BGND or an SWI.
constexpr uint8_t StopStatusBreakpoint = 0x08;

// The window's reads, and the largest a ReadBlockFrame asks for (count byte FF).
constexpr int DataBlockSize = 100;
constexpr int LargestReadBlock = 256;

struct TargetState {
    ReplyState replyState;
    RegisterBlock registers;
    RegisterBlock previousRegisters;
    int32_t registersValid;
    uint8_t currentPage;
    int32_t codeByteIndex;
    // The status of the stop report that started the stop sequence; 0 when
    // a stepping sequence reads the place it starts from.
    uint8_t stopStatus;
    int32_t quitRequested;
    uint8_t dumpAddress[2];
    // An upload's last step takes up to 104, a read of the command line 256.
    uint8_t dumpBytes[LargestReadBlock];
    int32_t dumpCount;
    int32_t dumpLength = DataBlockSize; // the bytes the dump waits for: 100 but for the command line's reads
    uint8_t listingAddress[2];
    uint8_t listingBytes[DataBlockSize];
    int32_t listingCount;
    uint8_t bankValue[2];
    uint8_t writeAddress[2];
    uint8_t writeValue[2];
    int32_t breakpointAddress;
};

// previousRegisters := registers, at a stop report.
void rememberRegisters(TargetState& state);
