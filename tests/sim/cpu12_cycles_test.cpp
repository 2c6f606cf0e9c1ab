// The bus cycles of every opcode form against the HCS12 column of the
// reference manual's instruction table. Each row gives that column's access
// detail, one letter per cycle; a row stands for every mnemonic it lists. A
// program of all rows is assembled once and each row stepped once.

#include "tests/sim/cpu12_test_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace {

struct CycleRow {
    std::string mnemonics; // separated by spaces
    std::string operands;  // '@' stands for the label just past the instruction
    std::string access;    // the manual's access detail
    const char* ccr = "";  // before the step; S clear lets STOP stop, C weights REVW
    std::vector<Bytes> memory = {};
    uint8_t b = 0;
};

const std::string Alu8 = "suba cmpa sbca anda bita ldaa eora adca oraa adda "
                         "subb cmpb sbcb andb bitb ldab eorb adcb orab addb";
const std::string Alu16 = "subd addd cpd cpy cpx cps ldd ldy ldx lds";
const std::string Unary = "neg com inc dec lsr rol ror asr asl";
const std::string Store8 = "staa stab";
const std::string Store16 = "std sty stx sts";
const Bytes RevwRules = {0x1000, {0x13, 0x00, 0xFF, 0xFE, 0x13, 0x01, 0xFF, 0xFE, 0xFF, 0xFF}};

// The indexed forms: 5-bit offset, the other short forms (pre and post
// increment, the accumulator offsets), 9-bit, 16-bit, [D,r] and [n16,r].
std::vector<CycleRow> indexedRows(const std::string& mnemonics, const std::string& tail,
                                  const std::string& shortForm, const std::string& offset9,
                                  const std::string& offset16, const std::string& indirectD,
                                  const std::string& indirect16)
{
    return {
        {mnemonics, "0,x" + tail, shortForm},     {mnemonics, "-16,y" + tail, shortForm},
        {mnemonics, "2,x+" + tail, shortForm},    {mnemonics, "1,-sp" + tail, shortForm},
        {mnemonics, "a,x" + tail, shortForm},     {mnemonics, "b,y" + tail, shortForm},
        {mnemonics, "d,x" + tail, shortForm},     {mnemonics, "100,x" + tail, offset9},
        {mnemonics, "-100,sp" + tail, offset9},   {mnemonics, "1000,x" + tail, offset16},
        {mnemonics, "[d,x]" + tail, indirectD},   {mnemonics, "[1000,y]" + tail, indirect16},
    };
}

std::vector<CycleRow> cycleRows()
{
    std::vector<CycleRow> rows = {
        {Alu8, "#1", "P"},
        {Alu8, "*0x40", "rPf"},
        {Alu8, "0x1200", "rPO"},
        {Alu16, "#1", "PO"},
        {Alu16, "*0x40", "RPf"},
        {Alu16, "0x1200", "RPO"},
        {Store8, "*0x40", "Pw"},
        {Store16, "*0x40", "PW"},
        {Store8 + " clr", "0x1200", "PwO"},
        {Store16, "0x1200", "PWO"},
        {Unary, "0x1200", "rPwO"},
        {"tst", "0x1200", "rPO"},
        {"jmp", "0x1200", "PPP"},
        {"jsr", "*0x40", "SPPP"},
        {"jsr", "0x1200", "SPPP"},
        {"bset bclr", "*0x40,#1", "rPwO"},
        {"bset bclr", "0x1200,#1", "rPwP"},
        {"brset brclr", "*0x40,#1,@", "rPPP"},
        {"brset brclr", "0x1200,#1,@", "rfPPP"},
        {"call", "0x8000,1", "gnSsPPP"},
        {"nega coma inca deca lsra rola rora asra asla negb comb incb decb lsrb rolb rorb asrb aslb "
         "lsrd asld clra clrb tsta tstb nop inx dex iny dey",
         "", "O"},
        {"andcc orcc", "#0", "P"},
        {"tfr exg", "a,b", "P"},
        {"tfr exg", "d,x", "P"},
        {"sex", "a,x", "P"},
        {"aba tab tba sba cba", "", "OO"},
        {"daa", "", "OfO"},
        {"mul", "", "O"},
        {"emul", "", "ffO"},
        {"emuls", "", "OfO"},
        {"ediv", "", "ffffffffffO"},
        {"edivs idiv idivs fdiv", "", "OffffffffffO"},
        {"emacs", "0x1200", "ORROfffRRfWWP"},
        {"tbl", "0,x", "ORfffP"},
        {"etbl", "0,x", "ORRffffffP"},
        {"pshx pshy pshd", "", "OS"},
        {"psha pshb pshc", "", "Os"},
        {"pulx puly puld", "", "UfO"},
        {"pula pulb pulc", "", "ufO"},
        {"rts", "", "UfPPP"},
        {"bsr", "@", "SPPP"},
        {"rtc", "", "uUnfPPP"},
        {"rti", "", "uUUUUPPP"},
        {"swi", "", "VSPSSPSsP"},
        {"trap", "#0x30", "OVSPSSPSsP"},
        {"trap", "#0xff", "OVSPSSPSsP"},
        {"bgnd", "", "VfPPP"},
        {"wai", "", "OSSSSsf"},
        {"stop", "", "OOSSSSsf"},
        {"stop", "", "OO", "S"},
        {"mem", "", "RRfOw"},
        {"bra", "@", "PPP"},
        {"brn", "@", "P"},
        {"bhi bne bcc bvc bpl bge bgt", "@", "PPP"},
        {"bls beq bcs bvs bmi blt ble", "@", "P"},
        {"bhi bne bcc bvc bpl", "@", "P", "ZCVN"},
        {"bls beq bcs bvs bmi", "@", "PPP", "ZCVN"},
        {"bge bgt", "@", "P", "N"},
        {"blt ble", "@", "PPP", "N"},
        {"lbra", "@", "OPPP"},
        {"lbrn", "@", "OPO"},
        {"lbhi lbne lbcc lbvc lbpl lbge lbgt", "@", "OPPP"},
        {"lbls lbeq lbcs lbvs lbmi lblt lble", "@", "OPO"},
        {"lbhi lbne lbcc lbvc lbpl", "@", "OPO", "ZCVN"},
        {"lbls lbeq lbcs lbvs lbmi", "@", "OPPP", "ZCVN"},
        {"lbge lbgt", "@", "OPO", "N"},
        {"lblt lble", "@", "OPPP", "N"},
        // A and B are zero, X and Y are not.
        {"dbne ibeq tbne", "x,@", "PPP"},
        {"dbeq ibne tbeq", "x,@", "PPO"},
        {"dbne ibne tbeq", "b,@", "PPP"},
        {"dbeq ibeq tbne", "b,@", "PPO"},
        {"movb", "#1,0x1200", "OPwP"},
        {"movb", "#1,0,x", "OPwO"},
        {"movb", "0x1200,0x1201", "OrPwPO"},
        {"movb", "0x1200,0,x", "OPrPw"},
        {"movb", "0,x,0x1200", "OrPwP"},
        {"movb", "1,x+,1,y+", "OrPwO"},
        {"movw", "#1,0x1200", "OPWPO"},
        {"movw", "#1,0,x", "OPPW"},
        {"movw", "0x1200,0x1202", "ORPWPO"},
        {"movw", "0x1200,0,x", "OPRPW"},
        {"movw", "0,x,0x1200", "ORPWP"},
        {"movw", "2,x+,2,y+", "ORPWO"},
        // The rule list at X: an antecedent and a consequent, each ended by
        // its separator, then the end. Weighted, the separator that ends the
        // antecedents reads the rule's weight at Y.
        {"rev", "", "Orf" "ttx" "ttx" "ttx" "ttx" "O", "", {{0x1000, {0x00, 0xFE, 0x01, 0xFE, 0xFF}}}},
        {"revw", "", "ORf" "tTx" "tTx" "tTx" "tTx" "O", "", {RevwRules}},
        {"revw", "", "ORf" "tTx" "rRfRf" "tTx" "tTx" "O", "C", {RevwRules}},
        {"wav", "", "Of" "frrffff" "frrffff" "O", "", {}, 2},
        // WAVR, which the assembler does not know, resumes from the sums on
        // the stack with B pairs left, the first of them the pair that the
        // interrupt cut short.
        {".byte", "0x3C", "UUUrr" "ffff" "O", "", {}, 1},
        {".byte", "0x3C", "UUUrr" "ffff" "frrffff" "O", "", {}, 2},
    };
    auto add = [&](std::vector<CycleRow> more) { rows.insert(rows.end(), more.begin(), more.end()); };
    add(indexedRows(Alu8, "", "rPf", "rPO", "frPP", "fIfrPf", "fIPrPf"));
    add(indexedRows(Alu16, "", "RPf", "RPO", "fRPP", "fIfRPf", "fIPRPf"));
    add(indexedRows(Store8 + " clr", "", "Pw", "PwO", "PwP", "PIfw", "PIPw"));
    add(indexedRows(Store16, "", "PW", "PWO", "PWP", "PIfW", "PIPW"));
    add(indexedRows(Unary, "", "rPw", "rPwO", "frPwP", "fIfrPw", "fIPrPw"));
    add(indexedRows("tst", "", "rPf", "rPO", "frPP", "fIfrPf", "fIPrPf"));
    add(indexedRows("jmp", "", "PPP", "PPP", "fPPP", "fIfPPP", "fIfPPP"));
    add(indexedRows("jsr", "", "PPPS", "PPPS", "fPPPS", "fIfPPPS", "fIfPPPS"));
    add(indexedRows("maxa mina", "", "OrPf", "OrPO", "OfrPP", "OfIfrPf", "OfIPrPf"));
    add(indexedRows("emaxd emind", "", "ORPf", "ORPO", "OfRPP", "OfIfRPf", "OfIPRPf"));
    add(indexedRows("maxm minm", "", "OrPw", "OrPwO", "OfrPwP", "OfIfrPw", "OfIPrPw"));
    add(indexedRows("emaxm eminm", "", "ORPW", "ORPWO", "OfRPWP", "OfIfRPW", "OfIPRPW"));
    add(indexedRows("call", ",1", "gnSsPPP", "gnSsPPP", "fgnSsPPP", "", ""));
    add({{"call", "[d,x]", "fIignSsPPP"}, {"call", "[1000,y]", "fIignSsPPP"}});
    add({{"bset bclr", "0,x,#1", "rPwO"},
         {"bset bclr", "2,x+,#1", "rPwO"},
         {"bset bclr", "a,y,#1", "rPwO"},
         {"bset bclr", "100,x,#1", "rPwP"},
         {"bset bclr", "1000,sp,#1", "frPwPO"}});
    add({{"brset brclr", "0,x,#1,@", "rPPP"},
         {"brset brclr", "a,y,#1,@", "rPPP"},
         {"brset brclr", "100,x,#1,@", "rfPPP"},
         {"brset brclr", "1000,x,#1,@", "PrfPPP"},
         {"leax leay leas", "0,x", "Pf"},
         {"leax leay leas", "2,+y", "Pf"},
         {"leax leay leas", "d,sp", "Pf"},
         {"leax leay leas", "100,x", "PO"},
         {"leax leay leas", "1000,x", "PP"}});
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const CycleRow& row) { return row.access.empty(); }),
               rows.end());
    return rows;
}

int letters(const std::string& access)
{
    int count = 0;
    for (char c : access)
        count += std::isalpha(static_cast<unsigned char>(c)) != 0;
    return count;
}

struct Case {
    const CycleRow* row;
    std::string source;
};

std::vector<Case> cases(const std::vector<CycleRow>& rows)
{
    std::vector<Case> all;
    for (const CycleRow& row : rows) {
        std::istringstream names(row.mnemonics);
        std::string name;
        while (names >> name)
            all.push_back({&row, name + " " + row.operands});
    }
    return all;
}

TEST(Cpu12Cycles, EveryOpcodeFormTakesTheManualsCount)
{
    const std::vector<CycleRow> rows = cycleRows();
    const std::vector<Case> all = cases(rows);
    std::string source;
    for (size_t i = 0; i < all.size(); ++i) {
        std::string line = all[i].source;
        std::string end = "end" + std::to_string(i);
        if (size_t at = line.find('@'); at != std::string::npos)
            line.replace(at, 1, end);
        source += "case" + std::to_string(i) + ":\n\t" + line + "\n" + end + ":\n";
    }
    Program program = assemble(source);
    ASSERT_FALSE(program.chunks.empty());

    static TestBoard board;
    std::set<int> covered;
    for (size_t i = 0; i < all.size(); ++i) {
        const CycleRow& row = *all[i].row;
        SCOPED_TRACE(all[i].source + " (" + row.access + ")");
        resetTestBoard(board);
        loadProgram(board, program);
        for (const Bytes& bytes : row.memory)
            for (size_t k = 0; k < bytes.values.size(); ++k)
                board.ram[uint16_t(bytes.address + k)] = bytes.values[k];
        Cpu12& cpu = board.cpu;
        cpu.x = 0x1000;
        cpu.y = 0x1100;
        cpu.b = row.b;
        cpu.ccr = flags(row.ccr);
        cpu.pc = program.symbols["case" + std::to_string(i)];
        const uint8_t* code = &board.ram[cpu.pc];
        covered.insert(code[0] == 0x18 ? 0x100 | code[1] : code[0]);
        const uint64_t before = cpu.cycles;
        cpu12Step(cpu, board.bus);
        EXPECT_EQ(cpu.cycles - before, uint64_t(letters(row.access)));
    }
    // Page 2 as 0x1nn; its opcodes 0x30 to 0x39 are all TRAP, as above.
    for (int op = 0; op < 0x140; ++op)
        if (op != 0x18 && !(op > 0x130 && op < 0x13A)) {
            EXPECT_TRUE(covered.count(op)) << "no row for opcode " << std::hex << op;
        }
}

} // namespace
