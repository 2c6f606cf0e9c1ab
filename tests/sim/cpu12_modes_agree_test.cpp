// Every slot of the opcode map's accumulator and memory rows: an operation
// that reads memory by the direct, extended or indexed mode does what its
// immediate form does, the B forms do for B what the A forms do for A, the
// stores agree in all modes, and the memory forms of the unary operations do
// what the accumulator forms do.

#include "tests/sim/cpu12_test_board.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>

namespace {

constexpr uint16_t Direct = 0x0020;
constexpr uint16_t Extended = 0x1000;
constexpr uint16_t Base = 0x1000; // X; Y is 0x10 below, so 0,x and 0x10,y are the extended address

struct Outcome {
    uint8_t a, b, ccr;
    uint16_t x, y, sp;
    uint8_t memory[2]; // at the operand's address
};

bool sameRegisters(const Outcome& p, const Outcome& q)
{
    return p.a == q.a && p.b == q.b && p.ccr == q.ccr && p.x == q.x && p.y == q.y && p.sp == q.sp;
}

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    char text[80];
    std::snprintf(text, sizeof text, "A=%02X B=%02X CCR=%02X X=%04X Y=%04X SP=%04X M=%02X%02X", o.a, o.b,
                  o.ccr, o.x, o.y, o.sp, o.memory[0], o.memory[1]);
    return out << text;
}

std::string hex(unsigned value, int digits)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// The snippets of one test, assembled together and run one by one.
class Snippets {
public:
    int add(const std::string& source)
    {
        sources_.push_back(source);
        return int(sources_.size()) - 1;
    }

    void assembleAll()
    {
        std::string text;
        for (size_t i = 0; i < sources_.size(); ++i)
            text += "s" + std::to_string(i) + ": " + sources_[i] + "\n bgnd\n";
        program_ = assemble(text);
    }

    // Snippet n from A, B and CCR, X and Y at their bases, with the operand's
    // bytes at `address`.
    Outcome run(int n, uint8_t a, uint8_t b, uint8_t ccr, uint16_t address, std::vector<uint8_t> operand)
    {
        static TestBoard board;
        resetTestBoard(board);
        loadProgram(board, program_);
        for (size_t i = 0; i < operand.size(); ++i)
            board.ram[address + i] = operand[i];
        Cpu12& cpu = board.cpu;
        cpu.a = a;
        cpu.b = b;
        cpu.ccr = ccr;
        cpu.x = Base;
        cpu.y = Base - 0x10;
        cpu.pc = program_.symbols["s" + std::to_string(n)];
        EXPECT_TRUE(runToBackground(board, 10)) << sources_[n];
        return {cpu.a, cpu.b, cpu.ccr, cpu.x, cpu.y, cpu.sp, {board.ram[address], board.ram[address + 1]}};
    }

private:
    std::vector<std::string> sources_;
    Program program_;
};

const uint8_t CarryAndHalf = CcrC | CcrH;

// The operand's bytes, high first, for a width of 1 or 2.
std::vector<uint8_t> operandBytes(uint16_t value, int width)
{
    return width == 1 ? std::vector<uint8_t>{uint8_t(value)} : std::vector<uint8_t>{uint8_t(value >> 8), uint8_t(value)};
}

// For each mnemonic, operand, starting A and B, and CCR: the direct,
// extended and indexed forms end as the immediate form does.
void expectModesAgree(const std::vector<std::string>& mnemonics, const std::vector<uint16_t>& operands, int width)
{
    Snippets snippets;
    std::vector<std::vector<int>> immediate(mnemonics.size());
    std::vector<std::array<int, 3>> memory;
    for (size_t o = 0; o < mnemonics.size(); ++o) {
        const std::string& name = mnemonics[o];
        for (uint16_t operand : operands)
            immediate[o].push_back(snippets.add(name + " #" + hex(operand, 2 * width)));
        memory.push_back({snippets.add(name + " *0x20"), snippets.add(name + " 0x1000"),
                          snippets.add(name + (name.back() == 'x' ? " 0x10,y" : " 0,x"))});
    }
    snippets.assembleAll();
    const uint16_t addresses[] = {Direct, Extended, Base};
    for (size_t o = 0; o < mnemonics.size(); ++o)
        for (size_t i = 0; i < operands.size(); ++i)
            for (auto [a, b] : {std::pair{0x01, 0x80}, std::pair{0x80, 0xFF}, std::pair{0xFF, 0x01}})
                for (uint8_t ccr : {uint8_t(0), CarryAndHalf}) {
                    SCOPED_TRACE(testing::Message() << mnemonics[o] << " " << hex(operands[i], 2 * width) << " with A "
                                                    << hex(a, 2) << " B " << hex(b, 2) << " CCR " << hex(ccr, 2));
                    std::vector<uint8_t> m = operandBytes(operands[i], width);
                    Outcome reference = snippets.run(immediate[o][i], uint8_t(a), uint8_t(b), ccr, Extended, m);
                    for (int mode = 0; mode < 3; ++mode) {
                        Outcome fromMemory = snippets.run(memory[o][mode], uint8_t(a), uint8_t(b), ccr, addresses[mode], m);
                        EXPECT_TRUE(sameRegisters(fromMemory, reference)) << fromMemory << " not " << reference;
                    }
                }
}

const char* const EightBitOperations[] = {"sub", "cmp", "sbc", "and", "bit", "lda", "eor", "adc", "ora", "add"};
const std::vector<uint16_t> EightBitOperands = {0x00, 0x01, 0x7F, 0x80, 0xFF};

TEST(Cpu12ModesAgree, EightBitOperations)
{
    std::vector<std::string> mnemonics;
    for (const char* operation : EightBitOperations)
        for (const char* accumulator : {"a", "b"})
            mnemonics.push_back(std::string(operation) + accumulator);
    expectModesAgree(mnemonics, EightBitOperands, 1);
}

// The B forms do for B what the A forms do for A.
TEST(Cpu12ModesAgree, AccumulatorsAgree)
{
    Snippets snippets;
    std::vector<std::array<int, 2>> forms;
    for (const char* operation : EightBitOperations)
        for (uint16_t operand : EightBitOperands)
            forms.push_back({snippets.add(std::string(operation) + "a #" + hex(operand, 2)),
                             snippets.add(std::string(operation) + "b #" + hex(operand, 2))});
    snippets.assembleAll();
    for (const auto& [forA, forB] : forms)
        for (uint8_t value : {0x01, 0x80, 0xFF})
            for (uint8_t ccr : {uint8_t(0), CarryAndHalf}) {
                Outcome a = snippets.run(forA, value, 0x5A, ccr, Extended, {});
                Outcome b = snippets.run(forB, 0x5A, value, ccr, Extended, {});
                EXPECT_EQ(b.b, a.a) << forA;
                EXPECT_EQ(b.a, 0x5A) << forA;
                EXPECT_EQ(b.ccr, a.ccr) << forA;
            }
}

TEST(Cpu12ModesAgree, SixteenBitOperations)
{
    expectModesAgree({"subd", "cpd", "addd", "ldd", "cpx", "cpy", "cps", "ldx", "ldy", "lds"},
                     {0x0000, 0x0001, 0x1000, 0x7FFF, 0x8000, 0xFFFF}, 2);
}

struct StoreCase {
    const char* mnemonic;
    uint8_t accumulators; // in A and B
    uint16_t stored;      // the byte (in the high half) or the word stored
    bool byte;
};

TEST(Cpu12ModesAgree, Stores)
{
    const StoreCase stores[] = {
        {"staa", 0x80, 0x80AA, true},    {"staa", 0x00, 0x00AA, true}, {"stab", 0x80, 0x80AA, true},
        {"stab", 0x00, 0x00AA, true},    {"std", 0x80, 0x8080, false}, {"std", 0x00, 0x0000, false},
        {"sty", 0x00, Base - 0x10, false}, {"stx", 0x00, Base, false},   {"sts", 0x00, StackTop, false},
    };
    Snippets snippets;
    std::vector<std::array<int, 3>> forms;
    for (const StoreCase& store : stores) {
        std::string name = store.mnemonic;
        forms.push_back({snippets.add(name + " *0x20"), snippets.add(name + " 0x1000"),
                         snippets.add(name + (name == "stx" ? " 0x10,y" : " 0,x"))});
    }
    snippets.assembleAll();
    const uint16_t addresses[] = {Direct, Extended, Base};
    for (size_t s = 0; s < std::size(stores); ++s)
        for (int mode = 0; mode < 3; ++mode) {
            const StoreCase& store = stores[s];
            SCOPED_TRACE(testing::Message() << store.mnemonic << " mode " << mode);
            Outcome stored = snippets.run(forms[s][mode], store.accumulators, store.accumulators, CcrV | CcrC,
                                          addresses[mode], {0xAA, 0xAA});
            EXPECT_EQ(stored.memory[0] << 8 | stored.memory[1], store.stored);
            bool zero = store.byte ? (store.stored >> 8) == 0 : store.stored == 0;
            EXPECT_EQ(stored.ccr, (store.stored & 0x8000 ? CcrN : 0) | (zero ? CcrZ : 0) | CcrC);
        }
}

TEST(Cpu12ModesAgree, UnaryOperations)
{
    const char* operations[] = {"neg", "com", "inc", "dec", "lsr", "rol", "ror", "asr", "asl", "clr", "tst"};
    const uint8_t operands[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
    Snippets snippets;
    int forms[11][4];
    for (int o = 0; o < 11; ++o) {
        std::string name = operations[o];
        forms[o][0] = snippets.add(name + "a");
        forms[o][1] = snippets.add(name + "b");
        forms[o][2] = snippets.add(name + " 0x1000");
        forms[o][3] = snippets.add(name + " 0,x");
    }
    snippets.assembleAll();
    for (int o = 0; o < 11; ++o)
        for (uint8_t m : operands)
            for (uint8_t ccr : {uint8_t(0), uint8_t(CcrC)}) {
                SCOPED_TRACE(testing::Message() << operations[o] << " " << hex(m, 2) << " ccr " << hex(ccr, 2));
                Outcome forA = snippets.run(forms[o][0], m, 0x5A, ccr, Extended, {m});
                Outcome forB = snippets.run(forms[o][1], 0x5A, m, ccr, Extended, {m});
                EXPECT_EQ(forB.b, forA.a);
                EXPECT_EQ(forB.ccr, forA.ccr);
                for (int mode = 2; mode < 4; ++mode) {
                    Outcome inMemory = snippets.run(forms[o][mode], 0x5A, 0x5A, ccr, Extended, {m});
                    EXPECT_EQ(inMemory.memory[0], forA.a);
                    EXPECT_EQ(inMemory.ccr, forA.ccr);
                }
            }
}

} // namespace
