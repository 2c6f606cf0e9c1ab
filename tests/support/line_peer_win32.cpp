// The far end on Windows: the server end of a named pipe, which the Win32
// link opens as it opens a COM port. A program that closes its end and opens
// it again finds the pipe listening again. Bytes sent before the program has
// opened its end are written by a thread once it has, as a terminal would
// hold them.
#include "tests/support/line_peer.h"

#include <cstdio>
#include <stdexcept>
#include <thread>
#include <windows.h>

namespace {
constexpr DWORD ConnectWaitMilliseconds = 2000;

struct PipeEnd {
    HANDLE pipe = INVALID_HANDLE_VALUE;
    OVERLAPPED connect{};
    OVERLAPPED transfer{};
    OVERLAPPED earlyTransfer{}; // the thread's own
    bool connected = false;
    std::thread earlySend;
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

bool writeToProgram(PipeEnd& end, OVERLAPPED& transfer, const Bytes& bytes)
{
    DWORD written = 0;
    if (!WriteFile(end.pipe, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &transfer) &&
        GetLastError() != ERROR_IO_PENDING) {
        return false;
    }
    return GetOverlappedResult(end.pipe, &transfer, &written, TRUE) && written == bytes.size();
}

void finishEarlySend(PipeEnd& end)
{
    if (end.earlySend.joinable()) end.earlySend.join();
}

// One read of at most `capacity` bytes within `milliseconds`; 0 when none came.
int readFromProgram(PipeEnd& end, uint8_t* bytes, DWORD capacity, DWORD milliseconds)
{
    finishEarlySend(end);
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
    line_->earlyTransfer.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    listen(*line_);
}

LinePeer::~LinePeer()
{
    // A program that never came lets the early write end with the pipe.
    CancelIoEx(line_->pipe, nullptr);
    SetEvent(line_->connect.hEvent);
    finishEarlySend(*line_);
    CloseHandle(line_->pipe);
    CloseHandle(line_->connect.hEvent);
    CloseHandle(line_->transfer.hEvent);
    CloseHandle(line_->earlyTransfer.hEvent);
    delete line_;
}

void LinePeer::hangUp()
{
    finishEarlySend(*line_);
    CancelIoEx(line_->pipe, nullptr);
    DisconnectNamedPipe(line_->pipe);
    line_->connected = false;
}

void LinePeer::send(const Bytes& bytes)
{
    finishEarlySend(*line_);
    if (!line_->connected) {
        PipeEnd& end = *line_;
        end.earlySend = std::thread([&end, bytes] {
            if (waitForProgram(end, ConnectWaitMilliseconds)) writeToProgram(end, end.earlyTransfer, bytes);
        });
        return;
    }
    if (!writeToProgram(*line_, line_->transfer, bytes)) throw std::runtime_error("pipe write failed");
}

int LinePeer::readSome(uint8_t* bytes, size_t capacity, int timeoutMs)
{
    return readFromProgram(*line_, bytes, static_cast<DWORD>(capacity), static_cast<DWORD>(timeoutMs));
}
