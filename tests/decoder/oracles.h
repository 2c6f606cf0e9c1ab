#pragma once
// The two CPU12 disassemblers that the decoder is checked against:
// m68hc11-objdump of binutils (run on a file) and capstone's CPU12 mode (in
// process).

#include <capstone/capstone.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct OracleInstruction {
    int length = 0; // 0: no instruction starts at this offset
    std::string text;
};

// Disassembles `code` as one raw file at address 0, in one run of objdump.
// The result has one element per byte of `code`. Empty if objdump could not
// be run.
std::vector<OracleInstruction> objdumpInstructions(const std::vector<uint8_t>& code,
                                                   const std::filesystem::path& dir);

class Capstone {
public:
    Capstone();
    ~Capstone();
    Capstone(const Capstone&) = delete;
    Capstone& operator=(const Capstone&) = delete;

    // The instruction at `offset`, which stands at `address` (by default
    // the offset); what capstone cannot decode takes one byte and has no
    // detail. The result stays valid until the next call.
    const cs_insn& decode(const std::vector<uint8_t>& code, size_t offset, uint64_t address);
    const cs_insn& decode(const std::vector<uint8_t>& code, size_t offset) { return decode(code, offset, offset); }
    bool decoded() const { return insn_->id != M680X_INS_INVLD && insn_->id != M680X_INS_ILLGL; }
    csh handle() const { return handle_; }

private:
    csh handle_ = 0;
    cs_insn* insn_ = nullptr;
};
