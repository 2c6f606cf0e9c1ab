#include "sim/board/monitor.h"

#include <cstring>

#include "sim/board/pacing.h"

namespace {
uint16_t wordAt(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }

void send(Board& board, uint8_t byte)
{
    Reply& reply = board.reply;
    if (reply.count < ReplyCapacity) reply.bytes[reply.count++] = byte;
}

void sendWord(Board& board, uint16_t word)
{
    send(board, static_cast<uint8_t>(word >> 8));
    send(board, static_cast<uint8_t>(word & 0xFF));
}

void sendTail(Board& board, uint8_t error, uint8_t status)
{
    send(board, error);
    send(board, status);
    send(board, Prompt);
}

void sendDone(Board& board) { sendTail(board, NoError, StatusStopped); }

uint8_t errorFor(WriteResult result)
{
    constexpr uint8_t codes[] = {NoError, WriteRefused, ProgramFailed};
    return codes[static_cast<int>(result)];
}

void stop(Board& board, uint8_t status)
{
    board.monitor.running = false;
    sendTail(board, NoError, status);
}

// The watchdog's reset stops the program; its stop report tells the reset.
void resetByWatchdog(Board& board)
{
    resetBoard(board);
    board.monitor.resetUnreported = false;
    sendTail(board, NoError, StatusReset);
}

// Runs to `runUntil`; a run's first instruction goes even when it is
// tagged. The CPU stops at the tagged comparators' addresses, and goes on
// past one whose page is not in. Background or Breakpoint when the program
// stopped: at a tag before the instruction, or after the one whose access
// matched a forced comparator.
Cpu12Event runToLimit(Board& board)
{
    Cpu12& cpu = board.cpu;
    Peripherals& peripherals = board.memory.peripherals;
    taggedAddresses(peripherals, cpu.breakpoints);
    peripherals.debug.forcedMatch = false;
    bool leaveTag = board.monitor.leaveBreakpoint;
    board.monitor.leaveBreakpoint = false;
    for (;;) {
        const Cpu12Event event = leaveTag ? cpu12Step(cpu, board.memory.bus) : cpu12Run(cpu, board.memory.bus);
        leaveTag = false;
        if (peripherals.debug.forcedMatch) return Cpu12Event::Breakpoint;
        if (event == Cpu12Event::Breakpoint && !tagMatches(peripherals, cpu.pc, peripherals.registers[PpageAddress]))
            leaveTag = true;
        else if (event != Cpu12Event::None || cpu.cycles >= cpu.runUntil || cpu.waiting || cpu.stopped)
            return event;
    }
}

void paceFlashWork(const Board& board, long microseconds)
{
    if (board.monitor.paced) pauseMicroseconds(microseconds);
}

void answerWakeUp(Board& board, const uint8_t*)
{
    Monitor& monitor = board.monitor;
    const uint8_t status = monitor.resetUnreported ? StatusReset : monitor.running ? StatusRunning : StatusStopped;
    monitor.resetUnreported = false;
    sendTail(board, NoError, status);
}

void answerReadByte(Board& board, const uint8_t* frame)
{
    send(board, readMemory(board.memory, wordAt(frame + 1)));
    sendDone(board);
}

void answerWriteByte(Board& board, const uint8_t* frame)
{
    sendTail(board, errorFor(writeMemory(board.memory, wordAt(frame + 1), frame[3])), StatusStopped);
}

void answerReadWord(Board& board, const uint8_t* frame)
{
    const uint16_t address = wordAt(frame + 1);
    send(board, readMemory(board.memory, address));
    send(board, readMemory(board.memory, static_cast<uint16_t>(address + 1)));
    sendDone(board);
}

void answerWriteWord(Board& board, const uint8_t* frame)
{
    const uint16_t address = wordAt(frame + 1);
    WriteResult result = writeMemory(board.memory, address, frame[3]);
    if (result == WriteResult::Done) result = writeMemory(board.memory, static_cast<uint16_t>(address + 1), frame[4]);
    sendTail(board, errorFor(result), StatusStopped);
}

void answerReadBlock(Board& board, const uint8_t* frame)
{
    const uint16_t address = wordAt(frame + 1);
    for (int i = 0; i <= frame[3]; ++i) send(board, readMemory(board.memory, static_cast<uint16_t>(address + i)));
    sendDone(board);
}

// Programs byte by byte and stops at the first byte that fails, as the
// monitor's programming loop does.
void answerWriteBlock(Board& board, const uint8_t* frame)
{
    const uint16_t address = wordAt(frame + 1);
    WriteResult result = WriteResult::Done;
    int flashBytes = 0;
    for (int i = 0; i <= frame[3] && result == WriteResult::Done; ++i) {
        const uint16_t target = static_cast<uint16_t>(address + i);
        result = programMemory(board.memory, target, frame[4 + i]);
        if (target >= FlashStart) ++flashBytes;
    }
    paceFlashWork(board, (flashBytes + 1) / 2 * WordProgramMicroseconds);
    sendTail(board, errorFor(result), StatusStopped);
}

void answerReadRegisters(Board& board, const uint8_t*)
{
    const Cpu12& cpu = board.cpu;
    sendWord(board, cpu.sp);
    sendWord(board, cpu.pc);
    sendWord(board, cpu.y);
    sendWord(board, cpu.x);
    send(board, cpu.a);
    send(board, cpu.b);
    send(board, cpu.ccr);
    sendDone(board);
}

void answerWritePc(Board& board, const uint8_t* frame)
{
    board.cpu.pc = wordAt(frame + 1);
    sendDone(board);
}

void answerWriteCcr(Board& board, const uint8_t* frame)
{
    board.cpu.ccr = frame[1];
    sendDone(board);
}

void answerRun(Board& board, const uint8_t*)
{
    board.monitor.running = true;
    board.monitor.leaveBreakpoint = true;
    sendTail(board, NoError, StatusRunning);
}

// A step stops after the instruction whatever its accesses matched.
void answerStep(Board& board, const uint8_t*)
{
    cpu12Step(board.cpu, board.memory.bus);
    board.memory.peripherals.debug.forcedMatch = false;
    runDueEvents(board.memory.peripherals);
    sendTail(board, NoError, StatusStepped);
}

// The monitor's serial interrupt also ends a WAI or STOP: it takes the frame
// they stacked, and gives it back on the next run, so the program is halted
// past the WAI or STOP with its stack as before it.
void answerHalt(Board& board, const uint8_t*)
{
    Cpu12& cpu = board.cpu;
    if (cpu.waiting || cpu.stopped) cpu.sp = static_cast<uint16_t>(cpu.sp + InterruptFrameBytes);
    cpu.waiting = false;
    cpu.stopped = false;
    if (board.monitor.running) stop(board, StatusHalted);
    else sendDone(board);
}

// The monitor acknowledges, then the board goes through reset.
void answerReset(Board& board, const uint8_t*)
{
    sendDone(board);
    resetBoard(board);
}

void answerEraseAll(Board& board, const uint8_t*)
{
    eraseAllFlash(board.memory);
    paceFlashWork(board, FlashPageCount * PageEraseMicroseconds);
    sendDone(board);
}

void answerErasePage(Board& board, const uint8_t*)
{
    erasePage(board.memory);
    paceFlashWork(board, PageEraseMicroseconds);
    sendDone(board);
}

using Answer = void (*)(Board& board, const uint8_t* frame);

struct Command {
    uint8_t code;
    uint8_t length; // WriteBlock: the head, its data bytes follow
    bool needsStoppedTarget;
    Answer answer;
};

constexpr uint8_t WriteBlockCode = 0xA8;

constexpr Command commands[] = {
    {0x0D, 1, false, answerWakeUp},
    {0xA1, 3, true, answerReadByte},
    {0xA2, 4, true, answerWriteByte},
    {0xA3, 3, true, answerReadWord},
    {0xA4, 5, true, answerWriteWord},
    {0xA7, 4, true, answerReadBlock},
    {WriteBlockCode, 4, true, answerWriteBlock},
    {0xA9, 1, true, answerReadRegisters},
    {0xAB, 3, true, answerWritePc},
    {0xAF, 2, true, answerWriteCcr},
    {0xB1, 1, true, answerRun},
    {0xB2, 1, true, answerStep},
    {0xB3, 1, false, answerHalt},
    {0xB4, 1, false, answerReset},
    {0xB6, 1, true, answerEraseAll},
    {0xB8, 1, true, answerErasePage},
};

const Command* findCommand(uint8_t code)
{
    for (const Command& command : commands)
        if (command.code == code) return &command;
    return nullptr;
}

int frameLength(const Command& command, const uint8_t* frame, int count)
{
    if (command.code == WriteBlockCode && count >= command.length) return command.length + frame[3] + 1;
    return command.length;
}

void answerFrame(Board& board, const Command* command)
{
    Monitor& monitor = board.monitor;
    const uint8_t status = monitor.running ? StatusRunning : StatusStopped;
    const uint8_t injected = monitor.commandErrors[monitor.frame[0]];
    if (command == nullptr) sendTail(board, UnknownCommand, status);
    else if (injected != 0) sendTail(board, injected, status);
    else if (command->needsStoppedTarget && monitor.running) sendTail(board, TargetRunning, status);
    else command->answer(board, monitor.frame);
}
} // namespace

void powerOnBoard(Board& board, uint32_t oscillatorHz)
{
    board.cpu = Cpu12{};
    powerOnBoardMemory(board.memory, board.cpu, oscillatorHz);
    Monitor& monitor = board.monitor;
    monitor.frameCount = 0;
    monitor.paced = false;
    std::memset(monitor.commandErrors, 0, sizeof monitor.commandErrors);
    board.reply.count = 0;
    resetBoard(board);
}

void resetBoard(Board& board)
{
    resetRegisters(board.memory);
    cpu12Reset(board.cpu, board.memory.bus);
    resetPeripherals(board.memory.peripherals);
    const uint16_t userEntry = static_cast<uint16_t>(readMemory(board.memory, UserResetVector) << 8 |
                                                     readMemory(board.memory, UserResetVector + 1));
    if (userEntry != 0xFFFF) board.cpu.pc = userEntry;
    board.monitor.running = false;
    board.monitor.leaveBreakpoint = false;
    board.monitor.resetUnreported = true;
}

void monitorReceive(Board& board, uint8_t byte)
{
    Monitor& monitor = board.monitor;
    monitor.frame[monitor.frameCount++] = byte;
    const Command* command = findCommand(monitor.frame[0]);
    if (command != nullptr && monitor.frameCount < frameLength(*command, monitor.frame, monitor.frameCount)) return;
    answerFrame(board, command);
    monitor.frameCount = 0;
}

void monitorDropFrame(Board& board) { board.monitor.frameCount = 0; }

void monitorRunSlice(Board& board, uint64_t cycles)
{
    Cpu12& cpu = board.cpu;
    Peripherals& peripherals = board.memory.peripherals;
    const uint64_t sliceEnd = cpu.cycles + cycles;
    while (board.monitor.running && !cpu.stopped && cpu.cycles < sliceEnd) {
        cpu.runUntil = peripherals.scheduler.earliest < sliceEnd ? peripherals.scheduler.earliest : sliceEnd;
        const Cpu12Event event = runToLimit(board);
        // A waiting CPU executes nothing while the time goes by.
        if (cpu.waiting && cpu.cycles < cpu.runUntil) cpu.cycles = cpu.runUntil;
        runDueEvents(peripherals);
        if (peripherals.watchdogReset) {
            resetByWatchdog(board);
            return;
        }
        if (event != Cpu12Event::None) {
            stop(board, StatusBreakpoint);
            return;
        }
    }
}
