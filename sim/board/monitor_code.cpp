#include "sim/board/monitor_code.h"

#include <cstring>

namespace {
// 0xF800  LDS #$4000    the stack at the top of RAM
// 0xF803  BGND          the monitor takes over
// 0xF804  BRA $F803     and stays in the monitor when told to run on
// 0xF806  BGND          every interrupt, SWI and TRAP stops here,
// 0xF807  RTI           and running on returns to the program.
constexpr uint8_t entryCode[] = {0xCF, 0x40, 0x00, 0x00, 0x20, 0xFD, 0x00, 0x0B};
constexpr uint16_t InterruptStop = 0xF806;
constexpr char identification[] = "harnox-sim serial monitor 1.0";
constexpr int VectorTableOffset = 0x780; // 0xFF80
} // namespace

void writeMonitorCode(uint8_t* area)
{
    std::memset(area, 0xFF, MonitorCodeSize);
    std::memcpy(area, entryCode, sizeof entryCode);
    std::memcpy(area + sizeof entryCode, identification, sizeof identification);
    for (int offset = VectorTableOffset; offset < MonitorCodeSize - 2; offset += 2) {
        area[offset] = InterruptStop >> 8;
        area[offset + 1] = InterruptStop & 0xFF;
    }
    area[MonitorCodeSize - 2] = MonitorEntry >> 8;
    area[MonitorCodeSize - 1] = MonitorEntry & 0xFF;
}
