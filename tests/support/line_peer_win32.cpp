// The far end on Windows: the server end of a named pipe, which the Win32
// link opens as it opens a COM port. A program that closes its end and opens
// it again finds the pipe listening again.
#include "tests/support/line_peer.h"

#include <cstdio>
#include <stdexcept>
#include <windows.h>

namespace {
constexpr DWORD ConnectWaitMilliseconds = 2000;

struct PipeEnd {
    HANDLE pipe = INVALID_HANDLE_VALUE;
    OVERLAPPED connect{};
    OVERLAPPED transfer{};
    bool connected = false;
};

void listen(PipeEnd& end)
{
    end.connected = false;
    if (ConnectNamedPipe(end.pipe, &end.connect)) return;
    if (GetLastError() == ERROR_PIPE_CONNECTED) end.connected = true;
}

bool waitForProgram(PipeEnd& end, DWORD milliseconds)
{
    if (end.connected) return true;
    DWORD unused = 0;
    end.connected = WaitForSingleObject(end.connect.hEvent, milliseconds) == WAIT_OBJECT_0 &&
                    GetOverlappedResult(end.pipe, &end.connect, &unused, FALSE);
    return end.connected;
}

int readFromProgram(PipeEnd& end, uint8_t* bytes, DWORD capacity, DWORD milliseconds)
{
    if (!waitForProgram(end, milliseconds)) return 0;
    DWORD count = 0;
    if (!ReadFile(end.pipe, bytes, capacity, nullptr, &end.transfer) && GetLastError() != ERROR_IO_PENDING) {
        // The program closed its end: be ready for its next opening.
        DisconnectNamedPipe(end.pipe);
        listen(end);
        return 0;
    }
    if (WaitForSingleObject(end.transfer.hEvent, milliseconds) != WAIT_OBJECT_0) {
        CancelIoEx(end.pipe, &end.transfer);
    }
    GetOverlappedResult(end.pipe, &end.transfer, &count, TRUE);
    return static_cast<int>(count);
}
} // namespace

struct LinePeer::Line : PipeEnd {};

LinePeer::LinePeer() : line_(new Line)
{
    static int made = 0;
    char name[80];
    std::snprintf(name, sizeof name, "\\\\.\\pipe\\harnox-test-%lu-%d", GetCurrentProcessId(), ++made);
    path_ = name;
    line_->pipe = CreateNamedPipeA(name, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                   PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    if (line_->pipe == INVALID_HANDLE_VALUE) {
        delete line_;
        throw std::runtime_error("no named pipe");
    }
    line_->connect.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    line_->transfer.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    listen(*line_);
}

LinePeer::~LinePeer()
{
    CloseHandle(line_->pipe);
    CloseHandle(line_->connect.hEvent);
    CloseHandle(line_->transfer.hEvent);
    delete line_;
}

void LinePeer::send(const Bytes& bytes)
{
    if (!waitForProgram(*line_, ConnectWaitMilliseconds)) throw std::runtime_error("nobody opened the pipe");
    DWORD written = 0;
    if (!WriteFile(line_->pipe, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &line_->transfer) &&
        GetLastError() != ERROR_IO_PENDING) {
        throw std::runtime_error("pipe write failed");
    }
    if (!GetOverlappedResult(line_->pipe, &line_->transfer, &written, TRUE) || written != bytes.size()) {
        throw std::runtime_error("pipe write failed");
    }
}

int LinePeer::readSome(uint8_t* bytes, size_t capacity, int timeoutMs)
{
    return readFromProgram(*line_, bytes, static_cast<DWORD>(capacity), static_cast<DWORD>(timeoutMs));
}
