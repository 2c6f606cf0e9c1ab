// The serial link on Win32: a COM port through the comm API, or a named
// pipe (the simulated board's), both opened for exclusive use.
#include "link/serial_link.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <windows.h>

#include "platform/win32_error.h"

struct SerialPort {
    HANDLE handle;
    bool pipe;
    // A byte the wait took from the line before the parser asked for it.
    bool held;
    uint8_t heldByte;
    // A pipe always has one overlapped read of one byte in flight, so that a
    // wait can end the moment a byte arrives.
    bool readPending;
    uint8_t readByte;
    OVERLAPPED readOverlap;
    OVERLAPPED writeOverlap;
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

// Reads return at once with what the driver holds, possibly nothing.
constexpr COMMTIMEOUTS NeverWait{MAXDWORD, 0, 0, 0, 0};

void startPipeRead(SerialPort& port)
{
    const BOOL done = ReadFile(port.handle, &port.readByte, 1, nullptr, &port.readOverlap);
    port.readPending = done || GetLastError() == ERROR_IO_PENDING;
}

// True when the pipe's read in flight brought its byte within `milliseconds`;
// the byte is then held. A broken pipe leaves no read in flight.
bool pipeByteArrived(SerialPort& port, DWORD milliseconds)
{
    if (!port.readPending) return false;
    if (WaitForSingleObject(port.readOverlap.hEvent, milliseconds) != WAIT_OBJECT_0) return false;
    DWORD count = 0;
    const BOOL done = GetOverlappedResult(port.handle, &port.readOverlap, &count, FALSE);
    port.readPending = false;
    if (!done || count != 1) return false;
    port.held = true;
    port.heldByte = port.readByte;
    return true;
}

// A read of at most one byte that waits at most `milliseconds` for it: with
// both read intervals at MAXDWORD the driver returns as soon as one arrives.
bool comByteArrived(SerialPort& port, DWORD milliseconds)
{
    COMMTIMEOUTS bounded{MAXDWORD, MAXDWORD, milliseconds, 0, 0};
    if (!SetCommTimeouts(port.handle, &bounded)) {
        Sleep(milliseconds);
        return false;
    }
    DWORD count = 0;
    if (ReadFile(port.handle, &port.heldByte, 1, &count, nullptr) && count == 1) port.held = true;
    COMMTIMEOUTS neverWait = NeverWait;
    SetCommTimeouts(port.handle, &neverWait);
    return port.held;
}

SerialLink openPipe(const char* path)
{
    const HANDLE handle = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        rememberOpenError(error == ERROR_PIPE_BUSY ? "in use by another program" : "cannot open", error);
        return InvalidSerialLink;
    }
    auto* port = new SerialPort{};
    port->handle = handle;
    port->pipe = true;
    port->readOverlap.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    port->writeOverlap.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    startPipeRead(*port);
    return port;
}

SerialLink openPort(const char* device)
{
    // Share mode 0: a port another program holds is refused, never shared.
    const HANDLE handle =
        CreateFileA(device, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        rememberOpenError(error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION
                              ? "in use by another program"
                              : "cannot open",
                          error);
        return InvalidSerialLink;
    }
    auto* port = new SerialPort{};
    port->handle = handle;
    configureSerialPort(port, 115200);
    COMMTIMEOUTS neverWait = NeverWait;
    if (!SetCommTimeouts(handle, &neverWait)) {
        std::fputs("Failed in call to SetCommTimeouts\n", stdout);
        std::fflush(stdout);
    }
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
    if (startsWithIgnoringCase(path, "\\\\.\\pipe\\")) return openPipe(path);
    if (!isPortName(path)) return openPort(path);
    char device[64];
    std::snprintf(device, sizeof device, "\\\\.\\%s", path);
    return openPort(device);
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
    SetCommState(link->handle, &settings);
}

void closeSerialLink(SerialLink link)
{
    if (link == InvalidSerialLink) return;
    if (link->pipe) {
        if (link->readPending) {
            // The read in flight writes into the port: let it end first.
            DWORD count = 0;
            CancelIo(link->handle);
            GetOverlappedResult(link->handle, &link->readOverlap, &count, TRUE);
        }
        CloseHandle(link->readOverlap.hEvent);
        CloseHandle(link->writeOverlap.hEvent);
    }
    CloseHandle(link->handle);
    delete link;
}

int serialWrite(SerialLink link, const uint8_t* bytes, int count)
{
    if (link == InvalidSerialLink) return 0;
    int written = 0;
    while (written < count) {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(count - written);
        if (link->pipe) {
            if (!WriteFile(link->handle, bytes + written, want, nullptr, &link->writeOverlap) &&
                GetLastError() != ERROR_IO_PENDING) {
                break;
            }
            if (!GetOverlappedResult(link->handle, &link->writeOverlap, &n, TRUE)) break;
        } else if (!WriteFile(link->handle, bytes + written, want, &n, nullptr)) {
            break;
        }
        if (n == 0) break;
        written += static_cast<int>(n);
    }
    return written;
}

int serialReadByte(SerialLink link, uint8_t* destination)
{
    if (link == InvalidSerialLink) return 0;
    if (link->held || (link->pipe && pipeByteArrived(*link, 0))) {
        *destination = link->heldByte;
        link->held = false;
        if (link->pipe) startPipeRead(*link);
        return 1;
    }
    if (link->pipe) return 0;
    DWORD count = 0;
    return ReadFile(link->handle, destination, 1, &count, nullptr) && count == 1 ? 1 : 0;
}

bool serialWaitReadable(SerialLink link, int milliseconds)
{
    const DWORD wait = static_cast<DWORD>(milliseconds);
    if (link == InvalidSerialLink) {
        Sleep(wait);
        return false;
    }
    if (link->held) return true;
    if (link->pipe && !link->readPending) {
        // The board has gone: still hold the full pause.
        Sleep(wait);
        return false;
    }
    return link->pipe ? pipeByteArrived(*link, wait) : comByteArrived(*link, wait);
}
