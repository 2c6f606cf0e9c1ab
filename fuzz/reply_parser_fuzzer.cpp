// The reply parser against harnox-sim's monitor. The input is a script: the
// window's commands, the board's reply bytes handed on a few at a time, and
// line faults (a byte of noise, a byte lost, an error tail the board gives
// a command). The board answers every frame the program sends; the link
// and the files are kept in memory (fuzz/memory_serial_link.h,
// fuzz/memory_files.h), and the target, the board and the platform are made
// once and reset for each input. The program file never changes, so it is
// loaded once: "Program" and "Delete Program and program new" take that
// image as a fresh load of the file leaves it (the loader has a target of
// its own). Invariants:
// - the count the parser keeps stays within the reply buffer;
// - every frame sent is one the monitor knows, and whole;
// - after a stop sequence that began with nothing else on the line, the
//   registers, the page and the instruction bytes are the board's;
// - after an upload given with nothing else on the line, "Monitor.bin" holds
//   the board's 0xF800-0xFFFF; a done upload always leaves 2,048 bytes, a
//   failed one the file as it was;
// - no temporary file outlives its upload;
// - a memory dump given with nothing else on the line takes the board's
//   reply as a block reply is: the bytes asked and, right after them, a
//   tail; the dump ends at the last data byte with those bytes, the tail
//   left to follow.
// The equalities hold only while no fault was injected.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "flash/flash_commands.h"
#include "flash/flash_target.h"
#include "flash/monitor_upload.h"
#include "flash/program_file.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_platform.h"
#include "fuzz/memory_files.h"
#include "fuzz/memory_serial_link.h"
#include "fuzz/monitor_frames.h"
#include "link/debug_commands.h"
#include "link/frames.h"
#include "link/reply_parser.h"
#include "link/timed_steps.h"
#include "sim/board/monitor.h"

namespace {
constexpr int MaxRunSlices = 3;
// A slice of the program's run, in bus cycles: enough to reach a
// breakpoint near PC, short enough that an input costs little.
constexpr uint64_t RunSliceCycles = 6000;
constexpr int MaxDeliveries = 60000;
constexpr size_t TailSize = 3;
const std::string ProgramPath = "ETHERNET.s19";
const std::string UploadPath = "Monitor.bin";

// The board's bytes not yet handed to the parser: those of `bytes` from
// `at` on. Its buffer is kept from one input to the next.
struct BoardLine {
    std::vector<uint8_t> bytes;
    size_t at = 0;

    bool empty() const { return at == bytes.size(); }
    uint8_t take() { return bytes[at++]; }
    void drop()
    {
        if (!empty()) ++at;
    }
    void clear()
    {
        bytes.clear();
        at = 0;
    }
    // What the board has to send goes on after what waits.
    void takeReply(Reply& reply)
    {
        if (empty()) clear();
        bytes.insert(bytes.end(), reply.bytes, reply.bytes + reply.count);
        reply.count = 0;
    }
};

// Where a load of the program file leaves the walk.
void restartProgrammingWalk(FlashTarget& target)
{
    target.flashImage.programmingCursor = 0;
    target.flashImage.programmingPage = 0;
}

// The board holds only values, and its bus leads into its own memory, so a
// copy taken of it and copied back into the same board is that board again.
static_assert(std::is_trivially_copyable_v<Board>);

// What stays for the whole process: the platform, the target on its link,
// the board with its state at power-on, the line, and the program file.
struct Session {
    FuzzPlatform platform;
    FlashTarget target;
    Board board;
    Board poweredOn;
    BoardLine line;

    Session()
    {
        installPlatform(&platform);
        target.serialLink = openSerialLinkAt("memory");
        target.programFileName = ProgramPath.c_str();
        target.uploadFileName = UploadPath.c_str();
        // Bytes on all three program pages, across the window's boundaries.
        memoryFiles()[ProgramPath] = "S10B4000CF3FFF8601B7002049\r\n"
                                     "S1057FFE8612E5\r\n"
                                     "S107800011223344CE\r\n"
                                     "S107C000556677887E\r\n"
                                     "S9030000FC\r\n";
        ProgramFileError error;
        FUZZ_CHECK(loadProgramFile(target.programFileName, target.flashImage, error));
        powerOnBoard(board);
        poweredOn = board;
    }

    // Back to where a fresh target on a board just switched on starts:
    // everything an input may have changed.
    void reset()
    {
        platform.now = 0;
        target.targetState = {};
        target.pcDecoder = {};
        target.frames = Frames();
        target.framesSent = 0;
        target.replyCount = 0;
        target.timedSteps = {};
        restartProgrammingWalk(target);
        target.programAfterErase = 0;
        target.uploadFile = {};
        target.programFileError = {};
        target.serialLink->written.clear();
        board = poweredOn;
        line.clear();
    }
};

Session& session()
{
    static Session* const shared = new Session; // lives to the process's end
    return *shared;
}

const std::string* fileText(const std::string& path)
{
    const auto found = memoryFiles().find(path);
    return found != memoryFiles().end() ? &found->second : nullptr;
}

// An upload's temporary file, "Monitor.bin.TAG.part", sorts after the
// program file and the upload's file, so it would be the last one.
bool temporaryFileExists()
{
    const auto& files = memoryFiles();
    if (files.empty()) return false;
    // Compared character by character: a call to memcmp would be traced.
    constexpr std::string_view Suffix = ".part";
    const std::string& name = files.rbegin()->first;
    return name.size() >= Suffix.size() && std::equal(Suffix.rbegin(), Suffix.rend(), name.rbegin());
}

bool isUploadState(ReplyState state)
{
    return state == ReplyState::UploadBlock || state == ReplyState::UploadSkip || state == ReplyState::UploadTail;
}

struct Script {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
};

struct Trial {
    Trial(FlashTarget& target, Board& board, BoardLine& line) : target(target), board(board), line(line) {}
    FlashTarget& target;
    Board& board;
    BoardLine& line;
    uint32_t framesTaken = 0;
    bool faulted = false;      // a fault was injected: the equalities no longer hold
    bool stopClean = false;    // the stop sequence under way began with the line empty
    bool uploadClean = false;  // the upload under way was given with the line empty
    bool dumpClean = false;    // the memory dump under way was given with the line empty
    std::vector<uint8_t> dumpReply; // the board's whole answer to that dump's frame
    uint64_t delivered = 0;    // bytes handed to the parser
    uint64_t deliveredAtDump = 0;
    bool fileBefore = false;   // "Monitor.bin" when the upload was given
    std::string textBefore;
    int slices = 0;
};

// Takes one whole frame of what the program wrote and hands it to the board
// byte by byte; its answer goes onto the line. Out of line, so that its
// buffer's sanitizer set-up is not paid on every byte the parser takes.
[[gnu::noinline]] void takeFrame(Trial& run, size_t& at)
{
    const std::vector<uint8_t>& written = run.target.serialLink->written;
    uint8_t frame[MaxFrameLength];
    int have = 0;
    int length = 0;
    do {
        FUZZ_CHECK(at < written.size());
        frame[have++] = written[at++];
        length = monitorFrameLength(frame, have);
        FUZZ_CHECK(length >= 0);
        FUZZ_CHECK(have <= MaxFrameLength);
    } while (length == 0 || have < length);
    for (int i = 0; i < have; ++i) {
        monitorReceive(run.board, frame[i]);
        run.line.takeReply(run.board.reply);
    }
}

// Every frame sent since the last look, and nothing but whole frames.
void takeFrames(Trial& run)
{
    std::vector<uint8_t>& written = run.target.serialLink->written;
    if (run.framesTaken == run.target.framesSent) {
        FUZZ_CHECK(written.empty());
        return;
    }
    size_t at = 0;
    for (; run.framesTaken != run.target.framesSent; ++run.framesTaken) takeFrame(run, at);
    FUZZ_CHECK(at == written.size());
    written.clear();
}

void checkTemporaryFile(const Trial& run)
{
    if (!isUploadState(run.target.targetState.replyState)) FUZZ_CHECK(!temporaryFileExists());
}

void checkStop(const Trial& run)
{
    if (run.faulted || !run.stopClean) return;
    const TargetState& ts = run.target.targetState;
    const Cpu12& cpu = run.board.cpu;
    const uint8_t board[RegisterBlockSize] = {
        static_cast<uint8_t>(cpu.sp >> 8), static_cast<uint8_t>(cpu.sp), static_cast<uint8_t>(cpu.pc >> 8),
        static_cast<uint8_t>(cpu.pc),      static_cast<uint8_t>(cpu.y >> 8), static_cast<uint8_t>(cpu.y),
        static_cast<uint8_t>(cpu.x >> 8),  static_cast<uint8_t>(cpu.x),      cpu.a,
        cpu.b,                             cpu.ccr};
    for (int i = 0; i < RegisterBlockSize; ++i) FUZZ_CHECK(ts.registers.bytes[i] == board[i]);
    FUZZ_CHECK(ts.currentPage == run.board.memory.registers[PageRegisterAddress]);
    const InstructionDecoder& decoder = run.target.pcDecoder;
    for (int i = 0; i < decoder.instructionLength; ++i) {
        FUZZ_CHECK(decoder.instructionBytes[i] == readMemory(run.board.memory, static_cast<uint16_t>(cpu.pc + i)));
    }
}

void checkUpload(const Trial& run, const Outcome& outcome)
{
    const std::string* file = fileText(UploadPath);
    if (outcome.kind != OutcomeKind::Done) {
        FUZZ_CHECK((file != nullptr) == run.fileBefore);
        if (run.fileBefore) FUZZ_CHECK(*file == run.textBefore);
        return;
    }
    FUZZ_CHECK(file != nullptr && file->size() == static_cast<size_t>(UploadBytes));
    const std::string& text = *file;
    if (run.faulted || !run.uploadClean) return;
    for (int i = 0; i < UploadBytes; ++i) {
        FUZZ_CHECK(static_cast<uint8_t>(text[i]) == readMemory(run.board.memory, static_cast<uint16_t>(0xF800 + i)));
    }
}

void checkDump(const Trial& run)
{
    if (run.faulted || !run.dumpClean) return;
    const std::vector<uint8_t>& reply = run.dumpReply;
    // A board that refuses the read (its program runs) sends a tail alone.
    if (reply.size() == TailSize) return;
    const TargetState& ts = run.target.targetState;
    const size_t length = static_cast<size_t>(ts.dumpLength);
    FUZZ_CHECK(reply.size() == length + TailSize);
    FUZZ_CHECK(run.delivered - run.deliveredAtDump == length);
    for (size_t i = 0; i < length; ++i) FUZZ_CHECK(ts.dumpBytes[i] == reply[i]);
    FUZZ_CHECK(reply[length] == ReplyTail::NoError && reply[length + 1] == ReplyTail::Done &&
               reply[length + 2] == ReplyTail::Prompt);
}

void receive(Trial& run, const Outcome& outcome)
{
    if (outcome.transaction == Transaction::StopSequence) checkStop(run);
    if (outcome.transaction == Transaction::DisplayMemory) checkDump(run);
    if (outcome.transaction == Transaction::Upload) checkUpload(run, outcome);
}

// One byte to the parser, as the main loop hands it on.
void deliver(Trial& run, uint8_t byte)
{
    FlashTarget& target = run.target;
    const ReplyState before = target.targetState.replyState;
    const bool lineEmpty = run.line.empty();
    ++run.delivered;
    target.replyBuffer[target.replyCount] = byte;
    target.replyCount = handleReplyByte(target, target.replyBuffer, target.replyCount + 1);
    FUZZ_CHECK(target.replyCount >= 0 && target.replyCount < ReplyBufferSize);
    if (before != ReplyState::AwaitStopRegisters && target.targetState.replyState == ReplyState::AwaitStopRegisters) {
        run.stopClean = lineEmpty && target.replyCount == 0;
    }
    takeFrames(run);
    // A temporary file comes and goes with a change of state.
    if (target.targetState.replyState != before) checkTemporaryFile(run);
}

void deliverFromLine(Trial& run, int count)
{
    for (int i = 0; i < count && !run.line.empty(); ++i) deliver(run, run.line.take());
}

uint8_t injectedError(uint8_t choice)
{
    constexpr uint8_t codes[] = {0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE9};
    return codes[choice % sizeof codes];
}

using Command = void (*)(FlashTarget& target);

constexpr Command commands[] = {
    [](FlashTarget& t) { readPartId(t); },      [](FlashTarget& t) { readRegisters(t); },
    [](FlashTarget& t) { listCode(t); },        [](FlashTarget& t) { displayMemory(t); },
    [](FlashTarget& t) { setBreakpoint(t); },   [](FlashTarget& t) { selectMemoryBank(t); },
    [](FlashTarget& t) { writeMemoryByte(t); }, [](FlashTarget& t) { runTarget(t); },
    [](FlashTarget& t) { haltTarget(t); },      [](FlashTarget& t) { singleStep(t); },
    [](FlashTarget& t) { resetTarget(t); },     [](FlashTarget& t) { setPcToEntry(t); },
    [](FlashTarget& t) { clearCcr(t); },
    [](FlashTarget& t) {
        restartProgrammingWalk(t);
        programImage(t);
    },
    deleteProgram,
    [](FlashTarget& t) {
        restartProgrammingWalk(t);
        eraseAndProgramImage(t);
    },
    deleteParameterBlock,                       deleteAllFlash,
    uploadMonitor,
};
constexpr int CommandCount = sizeof commands / sizeof commands[0];
constexpr int DisplayMemoryCommand = 3;
constexpr int UploadCommand = CommandCount - 1;

// A command with its dialog's values taken from the script.
void give(Trial& run, Script& script, int which)
{
    TargetState& ts = run.target.targetState;
    ts.dumpAddress[0] = script.next();
    ts.dumpAddress[1] = script.next();
    ts.breakpointAddress = ts.dumpAddress[0] << 8 | ts.dumpAddress[1];
    ts.bankValue[1] = script.next();
    ts.writeAddress[0] = 0x20 | (ts.dumpAddress[0] & 0x1F); // RAM, so the board takes it
    ts.writeAddress[1] = ts.dumpAddress[1];
    ts.writeValue[1] = script.next();
    // As the window does, no command goes out while a timed step holds
    // them: between Reset and its wake-up byte.
    if (commandsHeld(run.target)) return;
    const bool lineEmpty = run.line.empty() && run.target.replyCount == 0;
    if (which == UploadCommand) {
        run.uploadClean = lineEmpty;
        const std::string* file = fileText(UploadPath);
        run.fileBefore = file != nullptr;
        run.textBefore = run.fileBefore ? *file : std::string();
    }
    run.stopClean = false;
    run.dumpClean = which == DisplayMemoryCommand && lineEmpty;
    commands[which](run.target);
    takeFrames(run);
    if (run.dumpClean) {
        // The line was empty: what it holds now is the board's answer alone.
        run.dumpReply = run.line.bytes;
        run.deliveredAtDump = run.delivered;
    }
    checkTemporaryFile(run);
}

void step(Trial& run, Script& script)
{
    const uint8_t op = script.next();
    if (op < 2 * CommandCount) {
        give(run, script, op % CommandCount);
        return;
    }
    switch (op % 7) {
    case 0:
        deliverFromLine(run, script.next() + 1);
        break;
    case 1: // noise
        run.faulted = true;
        deliver(run, script.next());
        break;
    case 2: // a byte lost
        run.faulted = true;
        run.line.drop();
        break;
    case 3: { // the board answers a command with an error tail
        run.faulted = true;
        const uint8_t code = script.next();
        run.board.monitor.commandErrors[code] = injectedError(script.next());
        break;
    }
    case 4: // the program runs a while, when it runs
        if (run.board.monitor.running && run.slices++ < MaxRunSlices) {
            monitorRunSlice(run.board, RunSliceCycles);
            run.line.takeReply(run.board.reply);
        }
        break;
    case 5:
        deliverFromLine(run, MaxDeliveries);
        break;
    default: // time passes: the steps that fall due are taken
        session().platform.now += (script.next() + 1) * 20u;
        runDueSteps(run.target);
        takeFrames(run);
        checkTemporaryFile(run);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Session& s = session();
    s.reset();
    FlashTarget& target = s.target;
    Trial run(target, s.board, s.line);
    target.outcomeReceiver = [&run](const Outcome& outcome) { receive(run, outcome); };
    // As the window starts: the wake-up byte.
    sendFrame(target, WakeUpByte);
    takeFrames(run);
    Script script{data, size};
    while (script.more()) step(run, script);
    deliverFromLine(run, MaxDeliveries);
    // An upload under way ends with its target, as the target's end drops it.
    dropUpload(target);
    target.outcomeReceiver = nullptr;
    FUZZ_CHECK(!temporaryFileExists());
    // What the input made goes with it, so that libFuzzer sees no memory kept.
    memoryFiles().erase(UploadPath);
    return 0;
}
