#pragma once
// Every frame sent to the monitor: a command code, then address and data
// bytes. Constant frames never change; variable frames are persistent buffers
// whose variable bytes are written just before sending.

#include <cstdint>

enum MonitorCommand : uint8_t {
    ReadByte = 0xA1,
    WriteByte = 0xA2,
    ReadWord = 0xA3,
    WriteWord = 0xA4,
    ReadBlock = 0xA7,
    WriteBlock = 0xA8,
    ReadRegisters = 0xA9,
    WritePc = 0xAB,
    WriteCcr = 0xAF,
    Run = 0xB1,
    Step = 0xB2,
    Halt = 0xB3,
    Reset = 0xB4,
    EraseAll = 0xB6,
    ErasePage = 0xB8,
};

constexpr uint8_t WakeUpByte[1] = {0x0D};
constexpr uint8_t RunFrame[1] = {Run};
constexpr uint8_t StepFrame[1] = {Step};
constexpr uint8_t HaltFrame[1] = {Halt};
constexpr uint8_t ResetFrame[1] = {Reset};
constexpr uint8_t EraseAllFrame[1] = {EraseAll};
constexpr uint8_t ErasePageFrame[1] = {ErasePage};
constexpr uint8_t ReadRegistersFrame[1] = {ReadRegisters};
constexpr uint8_t WritePcFrame[3] = {WritePc, 0x40, 0x93};
constexpr uint8_t WriteCcrFrame[2] = {WriteCcr, 0x00};
constexpr uint8_t ReadPageFrame[3] = {ReadByte, 0x00, 0x30};
constexpr uint8_t BreakpointControlFrame[4] = {WriteByte, 0x00, 0x28, 0x0C};
constexpr uint8_t BreakpointArmFrame[4] = {WriteByte, 0x00, 0x20, 0xE0};

constexpr int WriteBlockFrameSize = 260;
constexpr int ReadBlockCountByte = 3;
constexpr uint8_t FullReadBlockCount = 0x63; // 100 bytes

// One target's variable frames, made with their start contents.
struct Frames {
    uint8_t ReadByteFrame[3];
    uint8_t PartIdFrame[3];
    uint8_t BreakpointAddressFrame[5];
    uint8_t BankSelectFrame[4];
    uint8_t WriteByteFrame[4];
    uint8_t PageSelectFrame[4]; // byte 3 is selectedPage
    uint8_t ReadBlockFrame[4];  // byte 3 is the count byte, 0x63 but for an upload's last block
    uint8_t WriteBlockFrame[WriteBlockFrameSize];

    Frames();
};

struct Target;

// The flash page that PageSelectFrame carries.
inline uint8_t& selectedPage(Frames& frames) { return frames.PageSelectFrame[3]; }

// Stores (source + codeByteIndex) modulo 65536 into bytes 1 and 2 of `frame`,
// high byte first. `source` points to two bytes, high byte first.
void setFrameAddress(const Target& target, uint8_t* frame, const uint8_t* source);

// Sends one frame with one write on the target's link.
void sendFrame(Target& target, const uint8_t* frame, int length);

template <int N>
void sendFrame(Target& target, const uint8_t (&frame)[N])
{
    sendFrame(target, frame, N);
}
