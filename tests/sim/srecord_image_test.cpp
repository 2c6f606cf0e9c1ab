// harnox-sim's --image reader: every line is read within its own characters.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sim/board_memory.h"
#include "sim/srecord_image.h"
#include "tests/support/temp_dir.h"

namespace {
TEST(SRecordImage, ARecordCutShortIsABadLength)
{
    const struct {
        const char* contents;
        const char* message; // behind the path
    } files[] = {
        // The record before would be read again from the buffer's rest.
        {"S1051000861252\nS", ":2: bad record length"},
        {"S1051000861252\r\nS\r\n", ":2: bad record length"},
        {"S", ":1: bad record length"},
        {"S1", ":1: bad record length"},
    };
    TempDir folder;
    const std::string path = (folder.path() / "image.s19").string();
    static BoardMemory memory;
    static Cpu12 cpu;
    for (const auto& file : files) {
        std::ofstream(path, std::ios::binary) << file.contents;
        powerOnBoardMemory(memory, cpu);
        char message[512];
        EXPECT_FALSE(programSRecordImage(memory, path.c_str(), message, sizeof message)) << file.contents;
        EXPECT_EQ(std::string(message), path + file.message) << file.contents;
    }
}
} // namespace
