// The fuzzy-logic instructions: MEM (membership grade), REV and REVW (rule
// evaluation), WAV and WAVR (weighted average). The flags the chip leaves
// undefined keep their values.

#include "sim/cpu12/cpu12_bus.h"
#include "sim/cpu12/cpu12_instructions.h"
#include "sim/cpu12/cpu12_registers.h"

#include <algorithm>

namespace {

// One side of the trapezoid: the distance times the slope, saturated at
// $FF; a slope of zero stands for a vertical side.
unsigned segmentGrade(unsigned distance, unsigned slope)
{
    return slope == 0 ? 0xFF : std::min(distance * slope, 0xFFu);
}

// The rule lists switch between antecedents (V clear: A keeps the minimum of
// the inputs) and consequents (V set: each output keeps the maximum of
// itself and A); a separator ends each half, and after the consequents A
// starts again from $FF for the next rule.
void applyRuleTerm(Cpu12& cpu, Cpu12Bus& bus, uint16_t address)
{
    uint8_t m = read8(cpu, bus, address);
    if (!(cpu.ccr & CcrV))
        cpu.a = std::min(cpu.a, m);
    else if (cpu.a > m)
        write8(cpu, bus, address, cpu.a);
}

void endRuleHalf(Cpu12& cpu)
{
    if (cpu.ccr & CcrV)
        cpu.a = 0xFF;
    cpu.ccr ^= CcrV;
}

// The sums of WAV: 24-bit sum of products to Y:D, sum of weights to X. Z
// is set, as the count in B has run down to zero.
void weightedAverage(Cpu12& cpu, Cpu12Bus& bus, uint32_t products, uint16_t weights)
{
    for (; cpu.b != 0; --cpu.b) {
        cpu.cycles += WeightedPairCycles;
        uint8_t weight = read8(cpu, bus, cpu.y++);
        products += unsigned(read8(cpu, bus, cpu.x++)) * weight;
        weights = uint16_t(weights + weight);
    }
    cpu.y = uint16_t((products >> 16) & 0xFF);
    RegD::set(cpu, uint16_t(products));
    cpu.x = weights;
    cpu.ccr |= CcrZ;
}

// REV and REVW are interruptible on the chip, their state all in registers;
// a step takes this many entries of the list at most and otherwise leaves PC
// on the instruction to go on in the next step, so that a list without its
// end marker cannot hang the simulator.
constexpr int RuleEntriesPerStep = 1024;

} // namespace

// MEM: the grade of input A in the trapezoid at X (point 1, point 2, slope
// 1, slope 2) is stored at Y; X moves on by 4 and Y by 1.
Cpu12Event mem(Cpu12& cpu, Cpu12Bus& bus)
{
    unsigned point1 = read8(cpu, bus, cpu.x);
    unsigned point2 = read8(cpu, bus, uint16_t(cpu.x + 1));
    unsigned slope1 = read8(cpu, bus, uint16_t(cpu.x + 2));
    unsigned slope2 = read8(cpu, bus, uint16_t(cpu.x + 3));
    unsigned grade = 0;
    if (cpu.a >= point1 && cpu.a <= point2)
        grade = std::min(segmentGrade(cpu.a - point1, slope1), segmentGrade(point2 - cpu.a, slope2));
    write8(cpu, bus, cpu.y, uint8_t(grade));
    cpu.x = uint16_t(cpu.x + 4);
    cpu.y = uint16_t(cpu.y + 1);
    return Cpu12Event::None;
}

// REV: the rule list at X holds offsets from Y, $FE between halves and $FF
// at the end; X is left past the $FF.
Cpu12Event rev(Cpu12& cpu, Cpu12Bus& bus)
{
    for (int n = 0; n < RuleEntriesPerStep; ++n) {
        uint8_t entry = read8(cpu, bus, cpu.x++);
        if (entry == 0xFF)
            return Cpu12Event::None;
        cpu.cycles += RuleEntryCycles;
        if (entry == 0xFE)
            endRuleHalf(cpu);
        else
            applyRuleTerm(cpu, bus, uint16_t(cpu.y + entry));
    }
    cpu.pc = uint16_t(cpu.pc - 2);
    return Cpu12Event::None;
}

// REVW: the rule list at X holds addresses, $FFFE between halves and $FFFF
// at the end. With C set each rule's minimum is weighted, at the end of its
// antecedents, by the next byte of the weight list at Y: A x weight / 256,
// truncated.
Cpu12Event revw(Cpu12& cpu, Cpu12Bus& bus)
{
    for (int n = 0; n < RuleEntriesPerStep; ++n) {
        uint16_t entry = read16(cpu, bus, cpu.x);
        cpu.x = uint16_t(cpu.x + 2);
        if (entry == 0xFFFF)
            return Cpu12Event::None;
        cpu.cycles += RuleEntryCycles;
        if (entry == 0xFFFE) {
            if (!(cpu.ccr & CcrV) && (cpu.ccr & CcrC)) {
                cpu.cycles += RuleWeightCycles;
                cpu.a = uint8_t((cpu.a * read8(cpu, bus, cpu.y++)) >> 8);
            }
            endRuleHalf(cpu);
        } else {
            applyRuleTerm(cpu, bus, entry);
        }
    }
    cpu.pc = uint16_t(cpu.pc - 2);
    return Cpu12Event::None;
}

// WAV: B pairs, the values at X and the weights at Y. The core runs it to
// the end in one step, so no interrupt ever leaves it half done.
Cpu12Event wav(Cpu12& cpu, Cpu12Bus& bus)
{
    weightedAverage(cpu, bus, 0, 0);
    return Cpu12Event::None;
}

// WAVR resumes a WAV from the partial sums on the stack: the sum of
// products' high word, its low word, then the sum of weights.
Cpu12Event wavr(Cpu12& cpu, Cpu12Bus& bus)
{
    uint32_t products = uint32_t(pull16(cpu, bus)) << 16;
    products |= pull16(cpu, bus);
    uint16_t weights = pull16(cpu, bus);
    weightedAverage(cpu, bus, products, weights);
    return Cpu12Event::None;
}
