// A program file, a symbols file or a disasm file that is no regular file (a
// FIFO without a writer, a folder, a device, a socket) is refused at once
// with what it is, in the same words as one that is not there; and an ELF
// file larger than any program is refused unread; in the window, "Program"
// says the same in its notice. Each refusal
// runs in a child process that is killed when it has not answered within a
// generous limit, so a reader that hangs fails the test instead of hanging it.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "cli/disassemble_file.h"
#include "flash/program_file.h"
#include "resources/resource_ids.h"
#include "symbols/symbol_table.h"
#include "tests/flash/flash_fixture.h"
#include "tests/support/cpu12_program.h"

namespace {
namespace fs = std::filesystem;

constexpr int AnswerLimitMilliseconds = 20000;

// What `reader` says, from a child process; "no answer" when it hung.
std::string answerWithin(const std::function<std::string()>& reader)
{
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::string said = reader();
        const bool written = ::write(channel[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    std::string said;
    pollfd ready{channel[0], POLLIN, 0};
    char chunk[512];
    for (;;) {
        if (::poll(&ready, 1, AnswerLimitMilliseconds) <= 0) {
            ::kill(child, SIGKILL);
            said = "no answer";
            break;
        }
        const ssize_t n = ::read(channel[0], chunk, sizeof chunk);
        if (n <= 0) break;
        said.append(chunk, static_cast<size_t>(n));
    }
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return said;
}

std::string programFileText(const std::string& path)
{
    static FlashImage image;
    ProgramFileError error;
    if (loadProgramFile(path.c_str(), image, error)) return "loaded";
    char text[512];
    describeProgramFileError(path.c_str(), error, text, sizeof text);
    return text;
}

std::string symbolsText(const std::string& path)
{
    SymbolTable table;
    ElfError error;
    if (loadSymbolTable(path.c_str(), table, error)) return "loaded";
    char text[512];
    describeElfError(path.c_str(), error, text, sizeof text);
    return text;
}

std::string disasmText(const std::string& path)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = disassembleFile(path.c_str(), nullptr, out, err);
    std::rewind(err);
    char text[512] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, err);
    std::fclose(out);
    std::fclose(err);
    return "status " + std::to_string(status) + ": " + std::string(text, n);
}

class FilesThatAreNotFiles : public FlashFixture {
protected:
    // "Program" in the window with `path` as its file: the notice it shows.
    std::string programNotice(const std::string& path)
    {
        target_.programFileName = path.c_str();
        command(CommandProgram);
        target_.programFileName = "ETHERNET.s19";
        return sent().empty() ? lastNoticeText() : "sent a frame";
    }

    // A FIFO, a folder, a device and a socket, with what the refusal calls
    // them; and a file that is not there, which every reader names alike.
    struct Thing {
        std::string path;
        const char* reason;
    };
    std::vector<Thing> things()
    {
        EXPECT_EQ(::mkfifo("fifo.s19", 0600), 0);
        fs::create_directory("folder.s19");
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string socketPath = (fs::current_path() / "socket.s19").string();
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
        EXPECT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(listener);
        return {{"fifo.s19", "not a regular file (a FIFO)"},
                {"folder.s19", "not a regular file (a folder)"},
                {"/dev/zero", "not a regular file (a device)"},
                {"socket.s19", "not a regular file (a socket)"},
                {"missing.s19", "No such file or directory"}};
    }
};

TEST_F(FilesThatAreNotFiles, AreRefusedAtOnceWithWhatTheyAre)
{
    for (const Thing& thing : things()) {
        const std::string& path = thing.path;
        const std::string reason = thing.reason;
        EXPECT_EQ(answerWithin([&] { return programFileText(path); }),
                  path + ": the file cannot be opened: " + reason + ".");
        EXPECT_EQ(answerWithin([&] { return symbolsText(path); }),
                  path + ": the file cannot be opened: " + reason + ".");
        EXPECT_EQ(answerWithin([&] { return disasmText(path); }),
                  "status 2: harnox disasm: " + path + ": the file cannot be opened: " + reason + ".\n");
        EXPECT_EQ(answerWithin([&] { return programNotice(path); }),
                  path + ": the file cannot be opened: " + reason + ".");
    }
}

// A valid ELF file made sparse up to 20 MiB: refused by its size before a
// byte of it is read, whoever reads it.
TEST_F(FilesThatAreNotFiles, AnElfFileLargerThanAnyProgramIsRefusedUnread)
{
    Cpu12Program program;
    ASSERT_TRUE(program.built()) << program.log();
    fs::copy_file(program.elf(), "large.elf");
    ASSERT_EQ(::truncate("large.elf", off_t{20} << 20), 0);
    const std::string tooLarge = "large.elf: larger than 16 MiB, more than any program for the 68HC12.";
    EXPECT_EQ(answerWithin([] { return programFileText("large.elf"); }), tooLarge);
    EXPECT_EQ(answerWithin([] { return symbolsText("large.elf"); }), tooLarge);
    EXPECT_EQ(answerWithin([] { return disasmText("large.elf"); }), "status 2: harnox disasm: " + tooLarge + "\n");
    EXPECT_EQ(answerWithin([&] { return programNotice("large.elf"); }), tooLarge);

    // At the limit the file is read as ever: a valid file padded to 16 MiB.
    ASSERT_EQ(::truncate("large.elf", off_t{16} << 20), 0);
    EXPECT_EQ(answerWithin([] { return symbolsText("large.elf"); }), "loaded");
}
} // namespace
