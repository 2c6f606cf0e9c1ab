#pragma once
// A serial communications interface (SCI1, registers 00D0-00D7): a byte
// written to SCIDRL leaves on the line after ten bit times at the baud rate
// of SBR against the bus clock, and a byte that comes down the line sets
// RDRF after as long (or OR when the last one is still unread). What leaves
// and what comes are kept in the board's queues for the console.

#include <cstdint>

struct Chip;

constexpr uint16_t Sci1Address = 0x00D0;
constexpr uint16_t ScibdhOffset = 0;
constexpr uint16_t ScibdlOffset = 1;
constexpr uint16_t Scicr2Offset = 3;
constexpr uint16_t Scisr1Offset = 4;
constexpr uint16_t ScidrlOffset = 7;

constexpr uint8_t Tie = 0x80;
constexpr uint8_t Tcie = 0x40;
constexpr uint8_t Rie = 0x20;
constexpr uint8_t Te = 0x08;
constexpr uint8_t Re = 0x04;
constexpr uint8_t Tdre = 0x80;
constexpr uint8_t Tc = 0x40;
constexpr uint8_t Rdrf = 0x20;
constexpr uint8_t Overrun = 0x08;

constexpr uint16_t Sci1Vector = 0xFFD4;

// What leaves within a run slice at the fastest baud rate fits.
constexpr int SentCapacity = 4096;
constexpr int TypedCapacity = 256;
constexpr int BitsPerFrame = 10;

struct Sci {
    uint8_t status; // SR1: TDRE, TC, RDRF, OR
    uint8_t transmitData;
    bool transmitHeld; // SCIDRL written while the line is busy
    bool shifting;     // a byte is on the line until the transmit event
    uint8_t shiftByte;
    uint8_t receiveData;
    uint8_t sent[SentCapacity]; // bytes that left, for the console to take
    int sentCount;
    uint8_t typed[TypedCapacity]; // bytes coming down the line, the first on its way
    int typedCount;
};

void resetSci(Chip& chip, Sci& sci);
uint8_t peekSci(const Chip& chip, const Sci& sci, uint16_t address);
// What a CPU read does besides: reading SCIDRL clears RDRF and OR.
void accessSci(Sci& sci, uint16_t address);
void writeSci(Chip& chip, Sci& sci, uint16_t address, uint8_t value);
void sciTransmitDue(Chip& chip, Sci& sci);
void sciReceiveDue(Chip& chip, Sci& sci);
uint16_t sciVector(const Chip& chip, const Sci& sci);
// Room for bytes coming down the line, and their coming.
int sciTypedRoom(const Sci& sci);
void sciType(Chip& chip, Sci& sci, const uint8_t* bytes, int count);
