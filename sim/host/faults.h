#pragma once
// Faults injected for tests, given as --fault SPEC:
//   program:ADDR     the flash byte at ADDR programs wrong (bit 0 inverted)
//   corrupt:ADDR     the same, but the board reports the write as done
//   error:CODE[=EE]  command CODE is answered with error tail EE (default E9)
//   drop:N           every N-th received byte is lost
//   silence:N        the board sends nothing after its first N bytes
//   babble:N         after its first N bytes the board sends noise, a byte
//                    that starts no reply, every millisecond and nothing else
// ADDR, CODE and EE are hexadecimal (an optional 0x or $ in front), N decimal.

#include <cstdint>

constexpr uint8_t InjectedErrorCode = 0xE9;
constexpr uint32_t NoLimit = 0xFFFFFFFF;

struct Faults {
    uint32_t weakCell;           // NoWeakCell when sound
    uint32_t silentCell;         // NoWeakCell when sound
    uint8_t commandErrors[256];  // error code per command code, 0 for none
    uint32_t dropEvery;          // 0: nothing dropped
    uint32_t silenceAfter;       // NoLimit: never silent
    uint32_t babbleAfter;        // NoLimit: never babbles
};

void resetFaults(Faults& faults);
// Adds one SPEC; false when it cannot be read.
bool parseFault(Faults& faults, const char* spec);
