#include "fuzz/memory_serial_link.h"

const char* serialDevicePath(char) { return "memory"; }

const char* serialOpenError() { return ""; }

SerialLink openSerialLink(char portCharacter) { return openSerialLinkAt(serialDevicePath(portCharacter)); }

SerialLink openSerialLinkAt(const char*) { return new SerialPort; }

void closeSerialLink(SerialLink link) { delete link; }

void configureSerialPort(SerialLink, int) {}

int serialWrite(SerialLink link, const uint8_t* bytes, int count)
{
    if (link == InvalidSerialLink) return 0;
    link->written.insert(link->written.end(), bytes, bytes + count);
    return count;
}

int serialReadByte(SerialLink, uint8_t*) { return 0; }

bool serialWaitReadable(SerialLink, int) { return false; }

WaitHandle serialWaitHandle(SerialLink) { return NoWaitHandle; }

const char* serialLineGone(SerialLink) { return nullptr; }
