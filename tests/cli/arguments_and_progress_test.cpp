// The numbers of the command line, what it asks of the window, and the texts
// of the progress meter.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/hex_argument.h"
#include "cli/progress_meter.h"
#include "cli/toolkit_options.h"
#include "tests/support/temp_dir.h"

namespace {
TEST(HexArgument, AddressesAndValues)
{
    struct Case {
        const char* text;
        uint32_t maximum;
        bool valid;
        uint32_t value;
    } cases[] = {
        {"2000", 0xFFFF, true, 0x2000}, {"0x2000", 0xFFFF, true, 0x2000}, {"0XfF", 0xFF, true, 0xFF},
        {"ffff", 0xFFFF, true, 0xFFFF}, {"0", 0xFFFF, true, 0},           {"10000", 0xFFFF, false, 0},
        {"100", 0xFF, false, 0},         {"", 0xFFFF, false, 0},          {"0x", 0xFFFF, false, 0},
        {"20G0", 0xFFFF, false, 0},      {"-1", 0xFFFF, false, 0},        {"$20", 0xFFFF, false, 0},
        {"00000000000000001", 0xFFFF, true, 1},
    };
    for (const Case& c : cases) {
        uint32_t value = 0;
        EXPECT_EQ(parseHexArgument(c.text, c.maximum, value), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// The simulated board starts with the window's program file programmed,
// when that is an S-record file, which harnox-sim takes.
TEST(WindowRequest, TheSimulatedBoardStartsWithTheProgramFile)
{
    TempDir folder;
    const std::string records = (folder.path() / "ETHERNET.s19").string();
    const std::string elf = (folder.path() / "demo.elf").string();
    std::ofstream(records) << "S9030000FC\r\n";
    std::ofstream(elf) << "\x7F" "ELF";
    const struct {
        std::vector<std::string> arguments;
        std::string image;
    } cases[] = {
        {{"--simulate", "--program-file", records}, records},
        {{"--program-file", records, "--simulate", "--symbols", elf}, records},
        {{"--simulate", "--program-file", elf}, ""},
        {{"--simulate"}, ""},
        {{"--port", "/dev/ttyS1", "--program-file", records}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = {"harnox"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        WindowRequest window;
        ASSERT_EQ(runCommandLine(static_cast<int>(words.size()), argv.data(), window), OpenTheWindow) << words[1];
        EXPECT_EQ(window.boardImage, c.image) << words[1] << " " << words.back();
    }
}

// What the window passes on to Qt, and the first argument it refuses.
TEST(ToolkitOptions, OnlyQtsOwnOptionsPassToTheWindow)
{
    using Arguments = std::vector<std::string>;
    const struct {
        Arguments arguments;
        const char* foreign; // null: all pass
        bool missingValue;
    } cases[] = {
        {{}, nullptr, false},
        {{"-platform", "offscreen"}, nullptr, false},
        {{"--platform", "offscreen", "-reverse", "-style=fusion"}, nullptr, false},
        {{"-qwindowgeometry", "640x480+0+0", "-widgetcount"}, nullptr, false},
        {{"--bogus"}, "--bogus", false},
        {{"-platform", "offscreen", "-x"}, "-x", false},
        {{"-reverse=1"}, "-reverse=1", false},
        {{"-reverse", "frobnicate"}, "frobnicate", false},
        {{"-"}, "-", false},
        {{""}, "", false},
        {{"-style"}, "-style", true},
    };
    for (const auto& c : cases) {
        bool missingValue = false;
        const std::string* foreign = firstForeignArgument(c.arguments, missingValue);
        if (c.foreign == nullptr) {
            EXPECT_EQ(foreign, nullptr) << *foreign;
            continue;
        }
        ASSERT_NE(foreign, nullptr) << c.foreign;
        EXPECT_EQ(*foreign, c.foreign);
        EXPECT_EQ(missingValue, c.missingValue) << c.foreign;
    }
}

TEST(HexArgument, CountsAreDecimalOrLedByZeroX)
{
    struct Case {
        const char* text;
        bool valid;
        uint32_t value;
    } cases[] = {
        {"100", true, 100}, {"0x100", true, 256}, {"65536", true, 65536}, {"65537", false, 0},
        {"0", false, 0},    {"1A", false, 0},     {"", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t value = 0;
        EXPECT_EQ(parseCountArgument(c.text, 0x10000, value), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

std::string bar(long done, long total, double seconds)
{
    char text[160];
    formatProgressBar(text, sizeof text, "programming", done, total, seconds, 10);
    return text;
}

TEST(ProgressMeter, BarShowsBytesRateAndTimeLeft)
{
    EXPECT_EQ(bar(0, 49152, 0.0), "programming [          ]      0/49152 bytes     -- kB/s  --:-- left");
    EXPECT_EQ(bar(24576, 49152, 2.0), "programming [#####     ]  24576/49152 bytes   12.3 kB/s  0:02 left");
    EXPECT_EQ(bar(11520, 1152000, 1.0), "programming [          ]  11520/1152000 bytes   11.5 kB/s  1:39 left");
    // A complete bar tells the time it took, however short.
    EXPECT_EQ(bar(49152, 49152, 4.0), "programming [##########]  49152/49152 bytes   12.3 kB/s  in 4.0 s");
    EXPECT_EQ(bar(197, 197, 0.08), "programming [##########]    197/197 bytes    2.5 kB/s  in 0.1 s");
    EXPECT_EQ(bar(1152000, 1152000, 100.0), "programming [##########] 1152000/1152000 bytes   11.5 kB/s  in 1:40");
    // An empty job is complete at once.
    EXPECT_EQ(bar(0, 0, 0.0), "programming [##########]      0/0 bytes     -- kB/s  in 0.0 s");
}

// What a meter writes into a file that is no terminal.
std::string tenths(const long* updates, int count, long total)
{
    std::FILE* out = std::tmpfile();
    ProgressMeter meter{};
    startProgress(meter, ProgressStyle::Tenths, out, "verifying", total);
    for (int i = 0; i < count; ++i) updateProgress(meter, updates[i]);
    finishProgress(meter);
    std::rewind(out);
    char text[1024] = "";
    const size_t n = std::fread(text, 1, sizeof text - 1, out);
    text[n] = '\0';
    std::fclose(out);
    return text;
}

TEST(ProgressMeter, ALineForEachTenthPassed)
{
    const long steps[] = {50, 100, 150, 250, 990, 1000};
    EXPECT_EQ(tenths(steps, 6, 1000), "verifying: 10% (100 of 1000 bytes)\n"
                                      "verifying: 25% (250 of 1000 bytes)\n"
                                      "verifying: 99% (990 of 1000 bytes)\n"
                                      "verifying: 100% (1000 of 1000 bytes)\n");
    const long none[] = {0};
    EXPECT_EQ(tenths(none, 1, 0), "verifying: 100% (0 of 0 bytes)\n");
}

// A bar shorter than the one before is drawn whole: the old line's last
// characters are blanked.
TEST(ProgressMeter, ARedrawBlanksWhatTheLastBarLeft)
{
    std::FILE* out = std::tmpfile();
    ProgressMeter meter{};
    startProgress(meter, ProgressStyle::Bar, out, "uploading", 2048);
    const int drawn = meter.barLength;
    meter.barLength = drawn + 5; // as after a longer "time left"
    finishProgress(meter);
    std::rewind(out);
    char text[512] = "";
    text[std::fread(text, 1, sizeof text - 1, out)] = '\0';
    std::fclose(out);
    const std::string written = text;
    const std::string last = written.substr(written.rfind('\r') + 1);
    EXPECT_EQ(last.size(), static_cast<size_t>(drawn + 5 + 1)) << last;
    EXPECT_EQ(last.substr(static_cast<size_t>(drawn)), "     \n");
}
} // namespace
