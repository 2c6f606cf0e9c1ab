// The serial link on Win32: a COM port through the comm API, or a named
// pipe (the simulated board's), both opened for exclusive use and for
// overlapped transfers.
#include "link/serial_link.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <windows.h>

#include "platform/win32_error.h"

struct SerialPort {
    HANDLE handle;
    bool pipe;
    // One overlapped read of one byte is always in flight, so that a wait
    // ends the moment a byte arrives; its event is the link's wait handle.
    bool readPending;
    // The read in flight brought its byte, which the parser has not taken.
    bool held;
    uint8_t readByte;
    OVERLAPPED readOverlap;
    OVERLAPPED writeOverlap;
    // Empty while the line is there; why it went away once it did.
    char goneReason[256];
};

namespace {
char openErrorText[256] = "";

void rememberOpenError(const char* what, DWORD error)
{
    std::snprintf(openErrorText, sizeof openErrorText, "%s: %s", what, win32ErrorText(error));
}

bool startsWithIgnoringCase(const char* text, const char* prefix)
{
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*prefix))) {
            return false;
        }
    }
    return true;
}

// "COM12" names a port that only the device namespace reaches beyond COM9.
bool isPortName(const char* path)
{
    if (!startsWithIgnoringCase(path, "COM") || path[3] == '\0') return false;
    for (const char* c = path + 3; *c != '\0'; ++c) {
        if (!std::isdigit(static_cast<unsigned char>(*c))) return false;
    }
    return true;
}

// No time-outs: the read in flight waits for its one byte as long as it takes.
constexpr COMMTIMEOUTS WaitForTheByte{0, 0, 0, 0, 0};

bool isGone(const SerialPort& port) { return port.goneReason[0] != '\0'; }

// The first reason found is the one kept.
void markGone(SerialPort& port, DWORD error)
{
    if (!isGone(port)) std::snprintf(port.goneReason, sizeof port.goneReason, "%s", win32ErrorText(error));
}

// What a write fails with when the board's end closed (a pipe) or the
// device was removed (a USB adapter pulled out).
bool meansLineGone(DWORD error)
{
    switch (error) {
    case ERROR_BROKEN_PIPE:
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_NO_DATA:
    case ERROR_BAD_COMMAND:
    case ERROR_DEVICE_REMOVED:
    case ERROR_OPERATION_ABORTED:
    case ERROR_GEN_FAILURE:
    case ERROR_ACCESS_DENIED: return true;
    default: return false;
    }
}

// A read that cannot even be started, or that ends failing, means the line
// is gone: the board's end closed or the device was removed.
void startRead(SerialPort& port)
{
    port.readPending = ReadFile(port.handle, &port.readByte, 1, nullptr, &port.readOverlap) ||
                       GetLastError() == ERROR_IO_PENDING;
    if (!port.readPending) markGone(port, GetLastError());
}

// True when the read in flight has brought its byte, which is then held.
bool byteArrived(SerialPort& port)
{
    if (port.held) return true;
    if (!port.readPending || WaitForSingleObject(port.readOverlap.hEvent, 0) != WAIT_OBJECT_0) return false;
    DWORD count = 0;
    const BOOL done = GetOverlappedResult(port.handle, &port.readOverlap, &count, FALSE);
    port.readPending = false;
    if (!done) {
        markGone(port, GetLastError());
        return false;
    }
    port.held = count == 1;
    // A read that ended with nothing (an empty message on a pipe): the next one.
    if (!port.held) startRead(port);
    return port.held;
}

// Bytes that came before the opening are not this job's replies.
void dropWaitingInput(SerialPort& port)
{
    if (!port.pipe) {
        PurgeComm(port.handle, PURGE_RXCLEAR | PURGE_RXABORT);
        return;
    }
    DWORD waiting = 0;
    while (PeekNamedPipe(port.handle, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
        uint8_t bytes[256];
        DWORD count = 0;
        const DWORD want = waiting < sizeof bytes ? waiting : static_cast<DWORD>(sizeof bytes);
        if (!ReadFile(port.handle, bytes, want, nullptr, &port.readOverlap) && GetLastError() != ERROR_IO_PENDING) {
            return;
        }
        if (!GetOverlappedResult(port.handle, &port.readOverlap, &count, TRUE)) return;
    }
}

SerialLink openDevice(const char* device, bool pipe)
{
    // Share mode 0: a port another program holds is refused, never shared,
    // and nothing is done to it.
    const HANDLE handle = CreateFileA(device, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        const bool inUse = pipe ? error == ERROR_PIPE_BUSY
                                : error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
        rememberOpenError(inUse ? "in use by another program" : "cannot open", error);
        return InvalidSerialLink;
    }
    auto* port = new SerialPort{};
    port->handle = handle;
    port->pipe = pipe;
    port->readOverlap.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    port->writeOverlap.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!pipe) {
        configureSerialPort(port, 115200);
        COMMTIMEOUTS timeouts = WaitForTheByte;
        if (!SetCommTimeouts(handle, &timeouts)) {
            std::fputs("Failed in call to SetCommTimeouts\n", stdout);
            std::fflush(stdout);
        }
    }
    dropWaitingInput(*port);
    startRead(*port);
    return port;
}
} // namespace

const char* serialDevicePath(char portCharacter)
{
    static char path[16];
    std::snprintf(path, sizeof path, "\\\\.\\COM%c", portCharacter);
    return path;
}

const char* serialOpenError() { return openErrorText; }

SerialLink openSerialLink(char portCharacter) { return openSerialLinkAt(serialDevicePath(portCharacter)); }

SerialLink openSerialLinkAt(const char* path)
{
    if (startsWithIgnoringCase(path, "\\\\.\\pipe\\")) return openDevice(path, true);
    if (!isPortName(path)) return openDevice(path, false);
    char device[64];
    std::snprintf(device, sizeof device, "\\\\.\\%s", path);
    return openDevice(device, false);
}

void configureSerialPort(SerialLink link, int baudRate)
{
    DCB settings{};
    settings.DCBlength = sizeof settings;
    GetCommState(link->handle, &settings);
    settings.BaudRate = static_cast<DWORD>(baudRate);
    settings.Parity = NOPARITY;
    settings.ByteSize = 8;
    settings.StopBits = ONESTOPBIT;
    settings.fDsrSensitivity = FALSE;
    settings.fOutxCtsFlow = FALSE;
    settings.fOutxDsrFlow = FALSE;
    settings.fOutX = FALSE;
    settings.fInX = FALSE;
    // Every byte value passes: a driver set to discard NUL bytes would drop
    // data bytes. DTR, RTS and the rest stay as the driver has them.
    settings.fNull = FALSE;
    // The prompt ends every reply: the common USB-serial adapters' drivers
    // send what they hold at once on their event character, not at their
    // latency timer.
    settings.EvtChar = '>';
    SetCommState(link->handle, &settings);
}

void closeSerialLink(SerialLink link)
{
    if (link == InvalidSerialLink) return;
    if (link->readPending) {
        // The read in flight writes into the port: let it end first.
        DWORD count = 0;
        CancelIo(link->handle);
        GetOverlappedResult(link->handle, &link->readOverlap, &count, TRUE);
    }
    CloseHandle(link->readOverlap.hEvent);
    CloseHandle(link->writeOverlap.hEvent);
    CloseHandle(link->handle);
    delete link;
}

int serialWrite(SerialLink link, const uint8_t* bytes, int count)
{
    if (link == InvalidSerialLink || isGone(*link)) return 0;
    int written = 0;
    while (written < count) {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(count - written);
        const bool done = (WriteFile(link->handle, bytes + written, want, nullptr, &link->writeOverlap) ||
                           GetLastError() == ERROR_IO_PENDING) &&
                          GetOverlappedResult(link->handle, &link->writeOverlap, &n, TRUE);
        if (!done) {
            const DWORD error = GetLastError();
            if (meansLineGone(error)) markGone(*link, error);
            break;
        }
        if (n == 0) break;
        written += static_cast<int>(n);
    }
    return written;
}

int serialReadByte(SerialLink link, uint8_t* destination)
{
    if (link == InvalidSerialLink || !byteArrived(*link)) return 0;
    *destination = link->readByte;
    link->held = false;
    startRead(*link);
    return 1;
}

bool serialWaitReadable(SerialLink link, int milliseconds)
{
    if (link != InvalidSerialLink && (link->held || isGone(*link))) return link->held;
    // Without a link the wait just passes its time.
    const WaitHandle handle = serialWaitHandle(link);
    if (waitForHandles(&handle, 1, milliseconds) < 0) return false;
    return byteArrived(*link);
}

WaitHandle serialWaitHandle(SerialLink link)
{
    return link != InvalidSerialLink ? reinterpret_cast<WaitHandle>(link->readOverlap.hEvent) : NoWaitHandle;
}

const char* serialLineGone(SerialLink link)
{
    return link != InvalidSerialLink && isGone(*link) ? link->goneReason : nullptr;
}
