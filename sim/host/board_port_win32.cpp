// The board's port on Windows: the server end of a named pipe with one
// instance, so that a second debugger is refused while one has it. When the
// debugger closes its end the board disconnects, which drops what was
// unread, and listens for the next.
#include "sim/host/board_port.h"

#include <cstdio>
#include <cstring>
#include <windows.h>

struct BoardPort {
    HANDLE pipe;
    char name[64];
    bool connected;
    bool broken; // the debugger's end has gone; noticed at the next wait
    OVERLAPPED connectOverlap;
    OVERLAPPED readOverlap;
    OVERLAPPED writeOverlap;
    bool readPending;
    uint8_t received[256];
    DWORD receivedCount; // bytes of a finished read not yet taken
};

namespace {
constexpr DWORD PipeBufferSize = 4096;
constexpr DWORD WriteWaitMilliseconds = 1000;

void startRead(BoardPort& port)
{
    const BOOL done = ReadFile(port.pipe, port.received, sizeof port.received, nullptr, &port.readOverlap);
    port.readPending = done || GetLastError() == ERROR_IO_PENDING;
    port.broken = !port.readPending;
}

void listen(BoardPort& port)
{
    port.connected = false;
    port.broken = false;
    port.receivedCount = 0;
    if (ConnectNamedPipe(port.pipe, &port.connectOverlap)) return;
    // A debugger that came between the pipe's making and this call is there already.
    if (GetLastError() == ERROR_PIPE_CONNECTED) {
        port.connected = true;
        startRead(port);
    }
}

void dropDebugger(BoardPort& port)
{
    DisconnectNamedPipe(port.pipe);
    listen(port);
}

OVERLAPPED withEvent()
{
    OVERLAPPED overlapped{};
    overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    return overlapped;
}
} // namespace

BoardPort* openBoardPort(const char* linkPath)
{
    if (linkPath != nullptr) {
        std::fprintf(stderr, "harnox-sim: cannot make the link %s: a named pipe has no links\n", linkPath);
        return nullptr;
    }
    auto* port = new BoardPort{};
    std::snprintf(port->name, sizeof port->name, "\\\\.\\pipe\\harnox-sim-%lu", GetCurrentProcessId());
    port->pipe = CreateNamedPipeA(port->name, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                  PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                                  PipeBufferSize, PipeBufferSize, 0, nullptr);
    if (port->pipe == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "harnox-sim: cannot make the pipe %s (error %lu)\n", port->name, GetLastError());
        delete port;
        return nullptr;
    }
    port->connectOverlap = withEvent();
    port->readOverlap = withEvent();
    port->writeOverlap = withEvent();
    listen(*port);
    return port;
}

void closeBoardPort(BoardPort* port)
{
    CloseHandle(port->pipe);
    CloseHandle(port->connectOverlap.hEvent);
    CloseHandle(port->readOverlap.hEvent);
    CloseHandle(port->writeOverlap.hEvent);
    delete port;
}

const char* boardPortPath(const BoardPort& port) { return port.name; }

PortWake waitForBoardPort(BoardPort& port, long microseconds)
{
    // Whole milliseconds, rounded up, so that a wait never ends before its time.
    const DWORD wait = microseconds < 0 ? INFINITE : static_cast<DWORD>((microseconds + 999) / 1000);
    PortWake wake{};
    if (!port.connected) {
        DWORD unused = 0;
        if (WaitForSingleObject(port.connectOverlap.hEvent, wait) != WAIT_OBJECT_0) return wake;
        if (GetOverlappedResult(port.pipe, &port.connectOverlap, &unused, FALSE)) {
            port.connected = true;
            startRead(port);
        } else {
            // A debugger that came and went at once: listen for the next.
            dropDebugger(port);
        }
        return wake;
    }
    if (port.receivedCount == 0 && port.readPending &&
        WaitForSingleObject(port.readOverlap.hEvent, wait) == WAIT_OBJECT_0) {
        port.readPending = false;
        if (!GetOverlappedResult(port.pipe, &port.readOverlap, &port.receivedCount, FALSE)) port.broken = true;
    }
    if (port.broken) {
        dropDebugger(port);
        wake.lastClosed = true;
        return wake;
    }
    wake.received = port.receivedCount > 0;
    return wake;
}

int readBoardPort(BoardPort& port, uint8_t* bytes, int capacity)
{
    const int count = port.receivedCount < static_cast<DWORD>(capacity) ? static_cast<int>(port.receivedCount)
                                                                         : capacity;
    std::memcpy(bytes, port.received, static_cast<size_t>(count));
    port.receivedCount -= static_cast<DWORD>(count);
    std::memmove(port.received, port.received + count, port.receivedCount);
    if (port.receivedCount == 0 && port.connected && !port.readPending && !port.broken) startRead(port);
    return count;
}

void writeBoardPort(BoardPort& port, const uint8_t* bytes, int count)
{
    if (!port.connected || port.broken) return;
    if (!WriteFile(port.pipe, bytes, static_cast<DWORD>(count), nullptr, &port.writeOverlap) &&
        GetLastError() != ERROR_IO_PENDING) {
        return;
    }
    // The debugger does not read: wait a while, then let the bytes go.
    if (WaitForSingleObject(port.writeOverlap.hEvent, WriteWaitMilliseconds) != WAIT_OBJECT_0) {
        CancelIoEx(port.pipe, &port.writeOverlap);
    }
    DWORD written = 0;
    GetOverlappedResult(port.pipe, &port.writeOverlap, &written, TRUE);
}

void offerBoardPort(BoardPort& port, const uint8_t* bytes, int count)
{
    if (!port.connected || port.broken) return;
    if (!WriteFile(port.pipe, bytes, static_cast<DWORD>(count), nullptr, &port.writeOverlap) &&
        GetLastError() != ERROR_IO_PENDING) {
        return;
    }
    if (WaitForSingleObject(port.writeOverlap.hEvent, 0) != WAIT_OBJECT_0) CancelIoEx(port.pipe, &port.writeOverlap);
    DWORD written = 0;
    GetOverlappedResult(port.pipe, &port.writeOverlap, &written, TRUE);
}
