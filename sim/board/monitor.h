#pragma once
// The serial monitor's side of the protocol: it gathers command frames byte by
// byte, answers each with its data bytes and the tail (error code, status,
// '>'), and runs the user's program in slices between serial polls.

#include <cstdint>

#include "sim/board/board_memory.h"
#include "sim/cpu12/cpu12.h"

// Error codes, the first byte of every tail.
constexpr uint8_t NoError = 0xE0;
constexpr uint8_t UnknownCommand = 0xE1;
constexpr uint8_t TargetRunning = 0xE2;  // the command needs a stopped target
constexpr uint8_t ProgramFailed = 0xE3;  // a flash byte did not take its value
constexpr uint8_t WriteRefused = 0xE4;   // flash by byte or word, or the monitor's code

// Status, the second byte of every tail.
constexpr uint8_t StatusStopped = 0x00;
constexpr uint8_t StatusRunning = 0x01;
constexpr uint8_t StatusHalted = 0x02;
constexpr uint8_t StatusStepped = 0x04;
constexpr uint8_t StatusBreakpoint = 0x08; // a comparator of the debug module, or BGND in the program
constexpr uint8_t StatusReset = 0x0C;

constexpr uint8_t Prompt = 0x3E;

// PC, Y, X, D and CCR, as an interrupt, WAI and STOP stack them.
constexpr uint16_t InterruptFrameBytes = 9;

constexpr int MaxFrameLength = 4 + 256;
constexpr int ReplyCapacity = 512;
// A run slice in bus cycles: 4 ms at the 25 MHz PLL clock.
constexpr uint64_t SliceCycles = 100000;

struct Reply {
    uint8_t bytes[ReplyCapacity];
    int count;
};

struct Monitor {
    uint8_t frame[MaxFrameLength];
    int frameCount;
    bool running;
    bool leaveBreakpoint;  // a run starts with the instruction at PC, tagged or not
    bool resetUnreported;  // the next wake-up reports the reset
    bool paced;            // erase and programming take a real part's time
    uint8_t commandErrors[256]; // injected error code per command, 0 for none
};

struct Board {
    BoardMemory memory;
    Cpu12 cpu;
    Monitor monitor;
    Reply reply; // what the monitor has to send, taken by the line
};

// Power-on: memory as after power-on, the monitor waiting, the CPU reset,
// the oscillator at `oscillatorHz`.
void powerOnBoard(Board& board, uint32_t oscillatorHz = DefaultOscillatorHz);
// A reset: registers and CPU at their reset values, PC from the user's reset
// vector at 0xF7FE when it is programmed, else the monitor's entry.
void resetBoard(Board& board);

// One received byte; a complete frame is answered into `board.reply`.
void monitorReceive(Board& board, uint8_t byte);
// A frame cut off by the terminal side closing is forgotten.
void monitorDropFrame(Board& board);
// Runs the program for one slice of about `cycles` bus cycles when it runs,
// the peripherals' events on their cycles and a waiting CPU's time passing
// to the next of them; a stop, or the watchdog's reset, is reported into
// `board.reply`.
void monitorRunSlice(Board& board, uint64_t cycles = SliceCycles);
