// The decoder against two CPU12 disassemblers that nobody here wrote:
// m68hc11-objdump of binutils and capstone. Where the two agree, the decoder
// must agree with them; where they disagree, the decoder follows the CPU12
// Reference Manual, and each such case is listed below with its reason.

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/disassemble_file.h"
#include "decoder/instruction_decoder.h"
#include "tests/decoder/decoder_feed.h"
#include "tests/decoder/operand_values.h"
#include "tests/decoder/oracles.h"
#include "tests/support/temp_dir.h"

namespace {

// A pattern is one token per byte from the start of the instruction: "XX"
// that byte, "XX-YY" a range, "MM=VV" a byte whose bits MM are VV, "??" any,
// and several of these joined by "," for any of them.
struct LengthDisagreement {
    // Bytes beyond the last token are not looked at, so "04 C0-FF" covers 04 C5 whatever offset
    // byte follows it.
    const char* pattern;
    int length; // what the decoder takes
    const char* reason;
};

// The first matching entry decides, so where two overlap the earlier one takes the hit: 04 C2 has
// bits 06 equal to 02 and counts for the first entry, 04 C0 for the second. A mask leaves the
// other bits free: E4=E0 matches E0-E3, E8-EB, F0-F3 and F8-FB, and F7=01 matches 01 and 09. An
// instruction that capstone rejects shows up as a length of 1, set by Capstone::decode, and so
// differs from objdump's 2 or 3 bytes.
const LengthDisagreement lengthDisagreements[] = {
    {"04 06=02", 3,
     "loop primitive with counter code 2 or 3: capstone rejects the opcode, objdump takes 3 bytes; "
     "the encoding is 04 lb rr whatever the counter"},
    {"04 C0-FF", 3,
     "loop postbyte with bits 7 and 6 set, a reserved form: capstone rejects the opcode, objdump "
     "takes 3 bytes; shown as not valid with postbyte and offset, 04 lb rr"},
    {"B7 08=08", 2,
     "transfer postbyte with bit 3 set: capstone rejects the opcode, objdump takes 2 bytes; TFR and "
     "EXG are always B7 eb"},
    {"4B E7=E3", 4,
     "CALL [oprx16,r]: capstone takes a page byte, objdump does not; the indirect forms read the "
     "page from memory with the address: 4B xb ee ff"},
    {"4B E7=E7", 2, "CALL [D,r]: as CALL [oprx16,r]: 4B xb"},
    {"18 00 E4=E0", 5,
     "MOVW # to a 9-bit, 16-bit or [16-bit] offset: capstone takes the offset bytes, objdump stops "
     "early; moves allow no offset bytes, so 18 00 xb ii ii"},
    {"18 08 E4=E0", 4, "MOVB # to an offset form: as MOVW #, 18 08 xb ii"},
    {"18 F7=01 E4=E0", 5, "MOVW and MOVB extended to an offset form: as MOVW #, 18 01 xb hh ll"},
    {"18 F7=02 E4=E0", 4, "MOVW and MOVB from an offset form to indexed: as MOVW #, 18 02 xb xb"},
    {"18 F7=02 ?? E4=E0", 4, "MOVW and MOVB from indexed to an offset form: as MOVW #, 18 02 xb xb"},
    {"18 F7=05 E4=E0", 5, "MOVW and MOVB from an offset form to extended: as MOVW #, 18 05 xb hh ll"},
    {"18 FD=3D E4=E0", 3,
     "TBL and ETBL on a 9-bit, 16-bit or [16-bit] offset: capstone rejects the opcode, objdump takes "
     "the offset bytes; they allow only the indexed forms without offset bytes, so 18 3D xb"},
    {"18 30-39,40-FF", 2,
     "undefined page-2 opcode: capstone rejects the prefix, objdump takes 2 bytes; TRAP is 18 tn"},
};
constexpr int LengthDisagreementCount = static_cast<int>(std::size(lengthDisagreements));

// (byte & mask) in [low, high]
struct ByteTest {
    unsigned mask;
    unsigned low;
    unsigned high;
};
using BytePattern = std::vector<std::vector<ByteTest>>; // per byte, any of

// Blanks part the byte positions and commas the alternatives within one, so no blank may stand
// next to a comma. "18 30-39,40-FF" compiles to {FF,18,18} for the first byte and to {FF,30,39} or
// {FF,40,FF} for the second.
BytePattern compilePattern(const char* pattern)
{
    BytePattern compiled;
    std::istringstream tokens(pattern);
    for (std::string token; tokens >> token;) {
        std::vector<ByteTest>& alternatives = compiled.emplace_back();
        std::istringstream parts(token);
        for (std::string part; std::getline(parts, part, ',');) {
            if (part == "??") {
                // With mask 0 the masked byte is 0 whatever the code holds, and 0 lies in [0, 0].
                alternatives.push_back({0, 0, 0});
                continue;
            }
            const unsigned first = std::stoul(part.substr(0, 2), nullptr, 16);
            // The separator is expected at index 2, so both numbers must be written with two
            // digits. "06=02" then becomes {06, 02, 02} and "C0-FF" becomes {FF, C0, FF}.
            const unsigned second = part.size() == 2 ? first : std::stoul(part.substr(3, 2), nullptr, 16);
            alternatives.push_back(part.size() > 2 && part[2] == '=' ? ByteTest{first, second, second}
                                                                     : ByteTest{0xFF, first, second});
        }
    }
    return compiled;
}

bool matchesPattern(const BytePattern& pattern, const std::vector<uint8_t>& code, size_t start)
{
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A pattern that reaches past the end of the code does not match, even if the bytes that
        // are there fit.
        if (start + i >= code.size()) return false;
        bool any = false;
        for (const ByteTest& test : pattern[i]) {
            const unsigned masked = code[start + i] & test.mask;
            any = any || (masked >= test.low && masked <= test.high);
        }
        if (!any) return false;
    }
    return true;
}

// The first entry of `table` whose pattern covers the instruction at `start`, or -1.
template <typename Entry, size_t N>
int findEntry(const Entry (&table)[N], const std::vector<uint8_t>& code, size_t start)
{
    // Compiled on the first call and kept for each pair of Entry and N. The two tables have
    // different entry types and so get a cache each; a further table of the same type and size
    // would be matched with the patterns of whichever came first.
    static const std::vector<BytePattern> compiled = [&table] {
        std::vector<BytePattern> patterns;
        for (const Entry& entry : table) patterns.push_back(compilePattern(entry.pattern));
        return patterns;
    }();
    for (size_t i = 0; i < N; ++i) {
        if (matchesPattern(compiled[i], code, start)) return static_cast<int>(i);
    }
    return -1;
}

std::string bytesText(const std::vector<uint8_t>& code, size_t start, int count)
{
    std::string text;
    for (int i = 0; i < count && start + i < code.size(); ++i) {
        // Two digits, a blank and the terminating zero. The blank also stays behind the last byte.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", code[start + i]);
        text += hex;
    }
    return text;
}

// Compares the three lengths of the instruction at `start`; returns what is
// wrong, or an empty text. `hits` counts the disagreements that were used.
std::string checkLength(const std::vector<uint8_t>& code, size_t start, int objdump, int capstone,
                        int decoder, std::vector<int>& hits)
{
    char text[200];
    // Agreement outranks the table, which is searched only when the two lengths differ. For 04 C0
    // objdump gives 3 and capstone 1, so the second entry applies and the decoder must take 3.
    if (objdump == capstone) {
        if (decoder == objdump) return "";
        std::snprintf(text, sizeof text, "%s: both oracles take %d bytes, the decoder %d",
                      bytesText(code, start, 8).c_str(), objdump, decoder);
        return text;
    }
    const int found = findEntry(lengthDisagreements, code, start);
    if (found < 0) {
        std::snprintf(text, sizeof text, "%s: objdump takes %d bytes, capstone %d: not in the table",
                      bytesText(code, start, 8).c_str(), objdump, capstone);
        return text;
    }
    // Counted before the decoder is judged: a hit says that the oracles differ here, not that the
    // decoder got it right.
    hits[found] += 1;
    if (decoder == lengthDisagreements[found].length) return "";
    std::snprintf(text, sizeof text, "%s: %s; the decoder takes %d bytes, not %d",
                  bytesText(code, start, 8).c_str(), lengthDisagreements[found].pattern, decoder,
                  lengthDisagreements[found].length);
    return text;
}

// Instructions laid out one per slot, each slot filled up with NOP, so that
// every disassembler is back in step at the start of the next slot.
struct Slots {
    explicit Slots(size_t slotSize) : size(slotSize) {}

    // Must be no less than the bytes that one add() writes, because the resize there would cut off
    // the rest.
    size_t size;
    std::vector<uint8_t> code;
    std::vector<size_t> starts;

    // `random` may stay null only while randomBytes is 0. The fixed bytes are evaluated before the
    // body runs, so a postbyte drawn from the same generator always comes before the operand
    // bytes, and a fixed seed gives the same slots on each run.
    void add(std::initializer_list<int> bytes, std::mt19937* random = nullptr, int randomBytes = 0)
    {
        starts.push_back(code.size());
        for (int byte : bytes) code.push_back(static_cast<uint8_t>(byte));
        for (int i = 0; i < randomBytes; ++i) code.push_back(static_cast<uint8_t>((*random)()));
        // Fills up to the start of the next slot: with 12-byte slots the four bytes 18 02 00 E0
        // are followed by eight NOPs.
        code.resize(starts.back() + size, 0xA7);
    }
};

class OracleDifferential : public ::testing::Test {
protected:
    TempDir temp{"harnox-decoder"};
    // Holds a single instruction buffer, so a result of decode() must be used before the next
    // call.
    Capstone capstone;

    // ASSERT cannot be used in a function that returns a value, so an empty result is only
    // recorded here. Each test must assert that the result is not empty before it indexes it.
    std::vector<OracleInstruction> objdump(const std::vector<uint8_t>& code)
    {
        std::vector<OracleInstruction> result = objdumpInstructions(code, temp.path());
        EXPECT_FALSE(result.empty()) << "m68hc11-objdump (binutils-m68hc1x) could not be run";
        return result;
    }
};

// All slots go through objdump in one run, as one stream, while capstone and a fresh decoder are
// started at each slot. The 65536 pairs on each of the two pages and the 512 extra moves make
// 131584 slots, so offsets run well past 64 KiB; only lengths are compared.
TEST_F(OracleDifferential, LengthsOfEveryOpcodeWithEveryPostbyte)
{
    // NOP as operand bytes takes no further bytes; 12 bytes outlast the 8 of
    // capstone's longest move.
    Slots slots(12);
    for (int opcode = 0; opcode < 256; ++opcode) {
        for (int postbyte = 0; postbyte < 256; ++postbyte) {
            slots.add({opcode, postbyte});
            slots.add({0x18, opcode, postbyte});
        }
    }
    // The second postbyte of the indexed-to-indexed moves.
    for (int postbyte = 0; postbyte < 256; ++postbyte) {
        slots.add({0x18, 0x02, 0x00, postbyte});
        slots.add({0x18, 0x0A, 0x00, postbyte});
    }
    const std::vector<OracleInstruction> byObjdump = objdump(slots.code);
    ASSERT_FALSE(byObjdump.empty());

    std::vector<int> hits(LengthDisagreementCount);
    int failures = 0;
    for (size_t start : slots.starts) {
        InstructionDecoder decoder{};
        const int decoded = feedInstruction(decoder, slots.code, start);
        // Length 0 means that objdump has an instruction running across the slot's start. The
        // padding has then failed to bring it back in step, and comparing lengths would mean
        // nothing.
        ASSERT_GT(byObjdump[start].length, 0) << "objdump out of step at " << bytesText(slots.code, start, 8);
        const std::string wrong = checkLength(slots.code, start, byObjdump[start].length,
                                              capstone.decode(slots.code, start).size, decoded, hits);
        // Every failure is counted, but only the first 20 are printed.
        if (!wrong.empty() && ++failures <= 20) ADD_FAILURE() << wrong << " (" << decoder.instructionText << ")";
    }
    EXPECT_EQ(failures, 0);
    // Fails for an entry that no slot reached, be it because the oracles now agree there or
    // because earlier entries cover all its cases.
    for (int i = 0; i < LengthDisagreementCount; ++i) {
        EXPECT_GT(hits[i], 0) << "no instruction needs the disagreement " << lengthDisagreements[i].pattern;
    }
}

struct DisasmLine {
    unsigned address;
    int length;
};

// Reads back the lines of `harnox disasm`: address, two blanks, the bytes.
std::vector<DisasmLine> readDisasmLines(std::FILE* out)
{
    // The stream was just written to, and C requires a repositioning between writing and reading
    // the same stream.
    std::rewind(out);
    std::vector<DisasmLine> lines;
    char line[256];
    while (std::fgets(line, sizeof line, out) != nullptr) {
        // The address must have four digits: the bytes then begin at column 6 and stand three
        // columns apart. In "1000  86 12" followed by blanks, columns 6 and 9 hold digits and
        // column 12 a blank, so the length is 2. The count stops at 6 at the latest.
        DisasmLine parsed{static_cast<unsigned>(std::strtoul(line, nullptr, 16)), 0};
        while (parsed.length < 6 && line[6 + 3 * parsed.length] != ' ') ++parsed.length;
        lines.push_back(parsed);
    }
    return lines;
}

TEST_F(OracleDifferential, DisasmSplitsRandomCodeLikeTheOraclesWhereverTheyAgree)
{
    // The fixed seed gives the same 64 KiB on each run, so a reported address can be looked at
    // again.
    std::mt19937 random(20240613);
    std::vector<uint8_t> code(0x10000);
    for (uint8_t& byte : code) byte = static_cast<uint8_t>(random());
    const std::string path = (temp.path() / "random.bin").string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(code.data(), 1, code.size(), file);
    std::fclose(file);

    std::FILE* out = std::tmpfile();
    ASSERT_EQ(disassembleFile(path.c_str(), "0", out, stderr), 0);
    std::vector<int> byDecoder(code.size());
    // The printed address serves as index, so it has to equal the offset in the file. Offsets
    // without a line keep 0, which means that no instruction starts there, as in objdump's result.
    for (const DisasmLine& line : readDisasmLines(out)) byDecoder[line.address] = line.length;
    std::fclose(out);

    const std::vector<OracleInstruction> byObjdump = objdump(code);
    ASSERT_FALSE(byObjdump.empty());
    std::vector<int> byCapstone(code.size());
    // A linear sweep in which each instruction starts where the last one ended. It always
    // advances, because decode() reports size 1 for what it cannot decode.
    for (size_t start = 0; start < code.size(); start += byCapstone[start]) {
        byCapstone[start] = capstone.decode(code, start).size;
    }

    // Where all three start an instruction they are in step. Out of step after
    // a listed disagreement, the decoder may miss instructions that the two
    // oracles agree on until the three meet again.
    std::vector<int> hits(LengthDisagreementCount);
    bool afterDisagreement = false;
    int agreed = 0;
    int disagreed = 0;
    int failures = 0;
    for (size_t a = 0; a < code.size(); ++a) {
        const int objdumpLength = byObjdump[a].length;
        const int capstoneLength = byCapstone[a];
        // Two zeros are equal as well, but they only say that neither oracle starts an instruction
        // here.
        const bool oraclesAgree = objdumpLength != 0 && objdumpLength == capstoneLength;
        std::string wrong;
        // Lengths are comparable only where all three start an instruction. A disagreement at such
        // a place sets afterDisagreement, and it stays set until the three meet at an instruction
        // on whose length the oracles agree.
        if (byDecoder[a] != 0 && objdumpLength != 0 && capstoneLength != 0) {
            wrong = checkLength(code, a, objdumpLength, capstoneLength, byDecoder[a], hits);
            afterDisagreement = !oraclesAgree;
            (oraclesAgree ? agreed : disagreed) += 1;
        } else if (oraclesAgree && !afterDisagreement) {
            // Both oracle lengths are nonzero here, so it is the decoder's that is 0.
            wrong = bytesText(code, a, 8) + ": both oracles start an instruction here, the decoder does not";
        }
        if (!wrong.empty() && ++failures <= 20) ADD_FAILURE() << wrong;
    }
    // The hits are not checked in this test: random code need not reach each entry of the table.
    EXPECT_EQ(failures, 0);
    std::printf("random 64 KiB: %d instructions in step with both oracles, %d where they disagree\n", agreed,
                disagreed);
}

enum class Oracle { Capstone, Objdump };

struct OperandDisagreement {
    const char* pattern;
    Oracle follows; // the one that reads the instruction as the Reference Manual does
    const char* reason;
};

// Consulted only for instructions on whose length all three agree, and only when the operand
// values differ. For B7 20 objdump yields no registers, so the second entry makes capstone's
// values the expected ones.
const OperandDisagreement operandDisagreements[] = {
    {"3C", Oracle::Capstone, "WAVR: objdump does not know the opcode and shows a data byte; WAVR has no operands"},
    {"B7 02,20,57,67,75,76,C5,C6", Oracle::Capstone,
     "objdump prints the 68HC11 names TAP, TPA, TXS, TYS, TSX, TSY, XGDX and XGDY without operands; "
     "they transfer or exchange the registers that capstone names"},
};

TEST_F(OracleDifferential, OperandValuesOfEveryAddressingMode)
{
    std::mt19937 random(7);
    // Random operand bytes may start instructions of their own, up to 8 bytes
    // long, behind a short one.
    Slots slots(20);
    for (int opcode = 0; opcode < 256; ++opcode) {
        for (int i = 0; i < 4; ++i) {
            // With the prefix, 8 of the 20 bytes are filled. An 8-byte instruction that starts at
            // the last of them, offset 7, ends before offset 15, which leaves at least five NOPs
            // to get back in step.
            slots.add({opcode}, &random, 6);
            slots.add({0x18, opcode}, &random, 6);
        }
    }
    // Every indexed postbyte, loop postbyte and transfer postbyte; the
    // postbytes of the bit operations, CALL and the moves by sample.
    for (int postbyte = 0; postbyte < 256; ++postbyte) {
        slots.add({0xA6, postbyte}, &random, 4);
        slots.add({0x04, postbyte}, &random, 1);
        slots.add({0xB7, postbyte});
        // The generator returns a wide unsigned type, and braces allow no narrowing to int, hence
        // the cast.
        slots.add({0x0E, static_cast<int>(random() & 0xFF)}, &random, 4);
        slots.add({0x4B, static_cast<int>(random() & 0xFF)}, &random, 3);
        slots.add({0x18, 0x0A, static_cast<int>(random() & 0xFF), postbyte});
        slots.add({0x18, 0x00, postbyte}, &random, 2);
    }
    const std::vector<OracleInstruction> byObjdump = objdump(slots.code);
    ASSERT_FALSE(byObjdump.empty());

    std::vector<int> hits(std::size(operandDisagreements));
    std::vector<int> comparedByMode(AddressingModeCount);
    int compared = 0;
    int failures = 0;
    for (size_t start : slots.starts) {
        InstructionDecoder decoder{};
        const int decoded = feedInstruction(decoder, slots.code, start);
        // Refers to capstone's own buffer, which the next pass overwrites. The decoded() check
        // below is about this same call.
        const cs_insn& insn = capstone.decode(slots.code, start);
        // Lengths are the other tests' business.
        if (!capstone.decoded() || insn.size != decoded || byObjdump[start].length != decoded) continue;
        const std::string fromCapstone = joined(capstoneOperandValues(insn));
        const std::string fromObjdump =
            joined(objdumpOperandValues(byObjdump[start].text, static_cast<unsigned>(start), decoded));
        // Capstone's values stand unless a table entry says to follow objdump. When both read the
        // same, the choice makes no difference.
        std::string expected = fromCapstone;
        std::string wrong;
        if (fromCapstone != fromObjdump) {
            const int found = findEntry(operandDisagreements, slots.code, start);
            if (found < 0) {
                wrong = "objdump reads {" + fromObjdump + "}, capstone {" + fromCapstone + "}: not in the table";
            } else {
                hits[found] += 1;
                if (operandDisagreements[found].follows == Oracle::Objdump) expected = fromObjdump;
            }
        }
        const std::string fromDecoder = joined(decoderOperandValues(decoder.instruction));
        // An unlisted disagreement already has its message; without the empty() test a difference
        // from capstone would replace it.
        if (wrong.empty() && fromDecoder != expected) {
            wrong = "reads as {" + fromDecoder + "}, expected {" + expected + "}";
        }
        ++compared;
        // Counted by the decoder's mode, and only for instructions that got past the length check
        // above, so the counts show what was really compared.
        comparedByMode[static_cast<int>(decoder.instruction.mode)] += 1;
        if (!wrong.empty() && ++failures <= 20) {
            ADD_FAILURE() << bytesText(slots.code, start, decoded) << "\"" << decoder.instructionText << "\" "
                          << wrong;
        }
    }
    EXPECT_EQ(failures, 0);
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_GT(hits[i], 0) << "no instruction needs the disagreement " << operandDisagreements[i].pattern;
    }
    // Guards against a mode whose instructions were all skipped for their lengths, which would
    // otherwise pass without a single comparison.
    for (size_t mode = 0; mode < comparedByMode.size(); ++mode) {
        // The prefix is no instruction of its own.
        if (static_cast<AddressingMode>(mode) == AddressingMode::Page2) continue;
        EXPECT_GT(comparedByMode[mode], 0) << "no operands compared for addressing mode " << mode;
    }
    std::printf("operands compared in %d instructions\n", compared);
}

// Capstone's target: the first relative operand's, else the first extended
// address, as the decoder picks them.
std::optional<uint16_t> capstoneTarget(const cs_insn& insn)
{
    // The detail exists only for a decoded instruction, so callers must check decoded() first.
    const cs_m680x& m680x = insn.detail->m680x;
    // The outer loop runs over the types, so a relative operand wins even when an extended one
    // stands before it. BRSET on an extended address thus gives its branch target, not the address
    // of the tested byte.
    for (int type : {M680X_OP_RELATIVE, M680X_OP_EXTENDED}) {
        for (int i = 0; i < m680x.op_count; ++i) {
            const cs_m680x_op& op = m680x.operands[i];
            if (op.type != type) continue;
            return type == M680X_OP_RELATIVE ? op.rel.address : op.ext.address;
        }
    }
    return std::nullopt;
}

std::string targetText(std::optional<uint16_t> target)
{
    char text[8];
    // value_or keeps the formatting defined for an empty target, whose digits are then dropped in
    // favour of "none".
    std::snprintf(text, sizeof text, "%04X", target.value_or(0));
    return target.has_value() ? text : "none";
}

TEST_F(OracleDifferential, TargetsAsCapstoneComputesThem)
{
    // Every opcode of both pages with random operand bytes, at random
    // addresses and at addresses just below the wrap from FFFF to 0000.
    std::mt19937 random(3);
    std::vector<int> comparedByMode(AddressingModeCount);
    int failures = 0;
    for (int prefix = 0; prefix < 2; ++prefix) {
        for (int opcode = 0; opcode < 256; ++opcode) {
            for (int i = 0; i < 32; ++i) {
                std::vector<uint8_t> code;
                if (prefix != 0) code.push_back(0x18);
                code.push_back(static_cast<uint8_t>(opcode));
                while (code.size() < 12) code.push_back(static_cast<uint8_t>(random()));
                // Even passes take the low 16 bits of a random number, odd ones FFF8 to FFFF. A
                // two-byte branch at FFFE with offset 05 must reach 0005, since the sum is kept to
                // 16 bits.
                const uint16_t address = static_cast<uint16_t>(i % 2 == 0 ? random() : 0xFFF8 + random() % 8);
                const Instruction instruction = decodeInstruction(code.data(), static_cast<int>(code.size()));
                const cs_insn& insn = capstone.decode(code, 0, address);
                if (!capstone.decoded() || insn.size != instruction.length) continue;
                const std::optional<uint16_t> expected = capstoneTarget(insn);
                const std::optional<uint16_t> target = targetAddress(instruction, address);
                if (expected.has_value()) comparedByMode[static_cast<int>(instruction.mode)] += 1;
                // Comparing the optionals also catches a target that only one side has.
                if (target != expected && ++failures <= 20) {
                    ADD_FAILURE() << bytesText(code, 0, instruction.length) << "at " << targetText(address) << " "
                                  << instruction.mnemonic << ": target " << targetText(target) << ", capstone "
                                  << targetText(expected);
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
    using enum AddressingMode;
    // Each of these modes must have produced a target in capstone at least once; otherwise its
    // comparisons were all skipped or were between two empty targets.
    for (AddressingMode mode : {Ext, ExtPage, Rel, LongRel, Dir3, Ext3, Ext4, IdxMaskRel, Loop, MoveExtIdx,
                                MoveImm16Ext, MoveImm8Ext, MoveExtExt, MoveIdxExt}) {
        EXPECT_GT(comparedByMode[static_cast<int>(mode)], 0) << "no target compared for addressing mode "
                                                             << static_cast<int>(mode);
    }
}

} // namespace
