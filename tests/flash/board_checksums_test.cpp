// The checksum routine on a simulated board in this process, behind the
// real serial link: the CRC-32s of ranges in every page, across page
// boundaries and of erased flash against a CRC-32 the test computes bit by
// bit, and the board as it was found afterwards: its registers, the page
// register, the breakpoint's registers and the work area's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "flash/board_checksums.h"
#include "link/timed_steps.h"
#include "sim/board/monitor.h"
#include "tests/support/link_fixture.h"

namespace {
constexpr WorkArea Area{0x3000, 0x200};

// The CRC-32 by its definition: each bit through the reflected polynomial.
uint32_t crc32ByBits(const std::vector<uint8_t>& bytes)
{
    uint32_t crc = 0xFFFFFFFF;
    for (const uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

// What the board holds that a run of the routine may touch.
struct BoardState {
    uint16_t sp, pc, x, y;
    uint8_t a, b, ccr;
    uint8_t pageRegister;
    uint8_t breakpoint[4]; // 0020, 0026, 0027, 0028
    std::vector<uint8_t> workArea;

    bool operator==(const BoardState&) const = default;
};

class BoardChecksumsTest : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        board_ = std::make_unique<Board>();
        powerOnBoard(*board_);
        // Pages 3C, 3D and 3E hold bytes; 3F is erased but for the monitor.
        uint32_t seed = 7;
        for (int page = 0; page < 3; ++page) {
            for (uint8_t& byte : board_->memory.flash[page]) {
                seed = seed * 1103515245u + 12345u;
                byte = static_cast<uint8_t>(seed >> 16);
            }
        }
        for (uint16_t address = 0x2000; address < 0x4000; ++address) {
            writeMemory(board_->memory, address, static_cast<uint8_t>(address * 7 + 3));
        }
        Cpu12& cpu = board_->cpu;
        cpu.sp = 0x3E80;
        cpu.pc = 0x4321;
        cpu.x = 0x1111;
        cpu.y = 0x2222;
        cpu.a = 0x33;
        cpu.b = 0x44;
        cpu.ccr = 0xC4;
        const uint8_t registers[][2] = {{0x30, 0x3D}, {0x20, 0x60}, {0x26, 0x45}, {0x27, 0x67}, {0x28, 0x0C}};
        for (const auto& [address, value] : registers) writeMemory(board_->memory, address, value);
        target_.outcomeReceiver = [this](const Outcome& outcome) {
            if (outcome.transaction == Transaction::Checksums) outcome_ = outcome;
        };
        target_.checksums.area = Area;
    }

    BoardState state() const
    {
        const Cpu12& cpu = board_->cpu;
        const BoardMemory& memory = board_->memory;
        BoardState found{cpu.sp, cpu.pc, cpu.x, cpu.y, cpu.a, cpu.b, cpu.ccr, readMemory(memory, 0x30), {}, {}};
        const uint16_t breakpoint[] = {0x20, 0x26, 0x27, 0x28};
        for (int i = 0; i < 4; ++i) found.breakpoint[i] = readMemory(memory, breakpoint[i]);
        for (int i = 0; i < Area.size; ++i) {
            found.workArea.push_back(readMemory(memory, static_cast<uint16_t>(Area.start + i)));
        }
        return found;
    }

    // The bytes of a range as the routine reads them, with `page` in the page register.
    std::vector<uint8_t> rangeBytes(const ChecksumRange& range) const
    {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < range.length; ++i) {
            const uint16_t address = static_cast<uint16_t>(range.start + i);
            if (address >= 0x8000 && address < 0xC000) {
                bytes.push_back(board_->memory.flash[windowPage(range.page)][address - 0x8000]);
            } else {
                bytes.push_back(readMemory(board_->memory, address));
            }
        }
        return bytes;
    }

    // Hands what the program sent to the board and the board's answers
    // back until `done`. A run goes on until it stops, or until `runCycles`
    // of it went by.
    bool serve(const std::function<bool()>& done, uint64_t runCycles = UINT64_MAX)
    {
        while (!done()) {
            const Bytes sent = peer_.receiveAll(0, 5000);
            if (sent.empty()) return false;
            for (const uint8_t byte : sent) monitorReceive(*board_, byte);
            const uint64_t start = board_->cpu.cycles;
            while (board_->monitor.running && board_->cpu.cycles - start < runCycles) {
                monitorRunSlice(*board_, std::min<uint64_t>(SliceCycles, runCycles - (board_->cpu.cycles - start)));
            }
            if (board_->reply.count > 0) {
                reply(Bytes(board_->reply.bytes, board_->reply.bytes + board_->reply.count));
                board_->reply.count = 0;
            }
        }
        return true;
    }

    bool serveToOutcome()
    {
        return serve([this] { return outcome_.has_value(); });
    }

    // The CRCs of `ranges` computed on the board, checked against the test's own.
    void expectChecksums(const std::vector<ChecksumRange>& ranges, bool keepLoaded = false)
    {
        outcome_.reset();
        target_.checksums.ranges = ranges;
        startBoardChecksums(target_, keepLoaded);
        ASSERT_TRUE(serveToOutcome());
        ASSERT_EQ(outcome_->kind, OutcomeKind::Done);
        ASSERT_EQ(target_.checksums.results.size(), ranges.size());
        for (size_t i = 0; i < ranges.size(); ++i) {
            EXPECT_EQ(target_.checksums.results[i], crc32ByBits(rangeBytes(ranges[i])))
                << std::hex << "range " << i << ": page " << int(ranges[i].page) << ", " << ranges[i].start << " + "
                << ranges[i].length;
        }
    }

    std::unique_ptr<Board> board_;
    std::optional<Outcome> outcome_;
};

TEST_F(BoardChecksumsTest, RangesInEveryPageAcrossBoundariesAndErasedLeaveTheBoardAsItWas)
{
    const BoardState before = state();
    expectChecksums({
        {0x3C, 0x8000, 0x4000},
        {0x3D, 0x8000, 0x4000},
        {0x3E, 0x8000, 0x4000},
        {0x3F, 0x8000, 0x3800}, // erased
        {0x3F, 0x8001, 0x0101}, // erased, of an odd length
        {0x3F, 0xF700, 0x0101}, // erased but for its last byte, the monitor's first
        {0x3F, 0xF7F0, 0x0012}, // erased but for its last two
        {0x3E, 0x4000, 0x4000}, // page 3E where it is fixed
        {0x3C, 0x7F00, 0x0200}, // from 3E's last bytes into 3C
        {0x3D, 0xBF80, 0x0100}, // from 3D into 3F
        {0x3C, 0x8123, 7},
        {0x3D, 0x9000, 1},
        {0x3C, 0xA000, 0},
        {0x3E, 0x2000, 0x0100}, // RAM below the work area
    });
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(target_.checksums.loaded);
    EXPECT_EQ(ts_.replyState, ReplyState::Idle);
}

TEST_F(BoardChecksumsTest, MoreRangesThanTheWorkAreaHoldsTakeMoreRuns)
{
    const BoardState before = state();
    std::vector<ChecksumRange> ranges;
    for (uint16_t i = 0; i < 70; ++i) {
        ranges.push_back({static_cast<uint8_t>(0x3C + i % 4), static_cast<uint16_t>(0x8000 + i * 0x61),
                          static_cast<uint16_t>(i * 3)});
    }
    ASSERT_GT(ranges.size(), static_cast<size_t>(checksumRunCapacity(Area)) * 2);
    expectChecksums(ranges);
    EXPECT_EQ(state(), before);
}

TEST_F(BoardChecksumsTest, ALoadedRoutineServesTheNextChecksumsUntilPutBack)
{
    const BoardState before = state();
    expectChecksums({{0x3C, 0x8000, 0x100}}, true);
    EXPECT_TRUE(target_.checksums.loaded);
    // More ranges than the first run reached: the bytes beyond are saved too.
    std::vector<ChecksumRange> more;
    for (uint16_t i = 0; i < 20; ++i) more.push_back({0x3E, static_cast<uint16_t>(0x4000 + i * 0x100), 0x80});
    expectChecksums(more, true);
    outcome_.reset();
    putBackWorkArea(target_);
    ASSERT_TRUE(serveToOutcome());
    EXPECT_EQ(outcome_->kind, OutcomeKind::Done);
    EXPECT_EQ(state(), before);
}

TEST_F(BoardChecksumsTest, ARunHaltedAtItsLimitEndsThroughItsEndingWithEverythingPutBack)
{
    const BoardState before = state();
    target_.checksums.ranges = {{0x3C, 0x8000, 0x4000}};
    target_.checksums.timeLimitMilliseconds = 1000;
    startBoardChecksums(target_, false);
    // The routine runs for a while, its registers and the page register its own.
    ASSERT_TRUE(serve([this] { return target_.checksums.phase == ChecksumPhase::Running; }, 20000));
    ASSERT_TRUE(board_->monitor.running);
    EXPECT_NE(board_->cpu.sp, before.sp);
    platform_.clock += 1000;
    runDueSteps(target_);
    ASSERT_TRUE(serveToOutcome());
    EXPECT_EQ(outcome_->kind, OutcomeKind::TimedOut);
    EXPECT_TRUE(target_.checksums.halted);
    EXPECT_FALSE(target_.checksums.registersLost);
    EXPECT_EQ(state(), before);
}

// A refused write of the routine or of PC, or a refused run, ends with
// everything put back.
TEST_F(BoardChecksumsTest, RefusedFramesLeaveTheBoardAsItWas)
{
    const BoardState before = state();
    struct Case {
        uint8_t command;
        uint8_t error;
    } cases[] = {{0xA8, 0xE5}, {0xAB, 0xE9}, {0xB1, 0xE9}};
    for (const Case& refused : cases) {
        board_->monitor.commandErrors[refused.command] = refused.error;
        outcome_.reset();
        target_.checksums.ranges = {{0x3C, 0x8000, 0x100}};
        startBoardChecksums(target_, false);
        ASSERT_TRUE(serveToOutcome());
        EXPECT_EQ(outcome_->kind, OutcomeKind::BoardError) << std::hex << int(refused.command);
        EXPECT_EQ(outcome_->code, refused.error);
        EXPECT_FALSE(target_.checksums.loaded);
        EXPECT_EQ(state(), before);
        board_->monitor.commandErrors[refused.command] = 0;
    }
}
} // namespace
