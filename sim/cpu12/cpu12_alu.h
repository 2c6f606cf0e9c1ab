#pragma once
// The arithmetic and logic of the accumulators and memory, each with its
// effect on the condition codes. Every operation takes the CCR by reference
// and returns the result; the compares and BIT return the first operand
// unchanged so that one handler shape serves them all.

#include "sim/cpu12/cpu12.h"

constexpr uint8_t CcrNzvc = CcrN | CcrZ | CcrV | CcrC;

inline uint8_t nz8(uint8_t r)
{
    return uint8_t(((r >> 4) & CcrN) | (r == 0 ? CcrZ : 0));
}

inline uint8_t nz16(uint16_t r)
{
    return uint8_t(((r >> 12) & CcrN) | (r == 0 ? CcrZ : 0));
}

// Loads, stores, transfers and logic: N and Z from the result, V cleared.
inline uint8_t logic8(uint8_t& ccr, uint8_t r)
{
    ccr = uint8_t((ccr & ~(CcrN | CcrZ | CcrV)) | nz8(r));
    return r;
}

inline uint16_t logic16(uint8_t& ccr, uint16_t r)
{
    ccr = uint8_t((ccr & ~(CcrN | CcrZ | CcrV)) | nz16(r));
    return r;
}

inline uint8_t add8(uint8_t& ccr, uint8_t a, uint8_t m, unsigned carry)
{
    unsigned r = a + m + carry;
    unsigned carries = a ^ m ^ r;
    unsigned overflow = (a ^ r) & (m ^ r) & 0x80;
    ccr = uint8_t((ccr & ~(CcrH | CcrNzvc)) | ((carries << 1) & CcrH) | nz8(uint8_t(r))
                  | (overflow ? CcrV : 0) | ((r >> 8) & CcrC));
    return uint8_t(r);
}

inline uint8_t sub8(uint8_t& ccr, uint8_t a, uint8_t m, unsigned borrow)
{
    unsigned r = unsigned(a) - m - borrow;
    unsigned overflow = (a ^ m) & (a ^ r) & 0x80;
    ccr = uint8_t((ccr & ~CcrNzvc) | nz8(uint8_t(r)) | (overflow ? CcrV : 0) | ((r >> 8) & CcrC));
    return uint8_t(r);
}

inline uint16_t add16(uint8_t& ccr, uint16_t a, uint16_t m)
{
    unsigned r = unsigned(a) + m;
    unsigned overflow = (a ^ r) & (m ^ r) & 0x8000;
    ccr = uint8_t((ccr & ~CcrNzvc) | nz16(uint16_t(r)) | (overflow ? CcrV : 0) | ((r >> 16) & CcrC));
    return uint16_t(r);
}

inline uint16_t sub16(uint8_t& ccr, uint16_t a, uint16_t m)
{
    unsigned r = unsigned(a) - m;
    unsigned overflow = (a ^ m) & (a ^ r) & 0x8000;
    ccr = uint8_t((ccr & ~CcrNzvc) | nz16(uint16_t(r)) | (overflow ? CcrV : 0) | ((r >> 16) & CcrC));
    return uint16_t(r);
}

// Shifts and rotates: C is the bit shifted out, V is N exclusive-or C.
inline uint8_t shifted8(uint8_t& ccr, uint8_t r, unsigned carry)
{
    uint8_t nz = nz8(r);
    unsigned v = ((nz >> 3) ^ carry) & 1;
    ccr = uint8_t((ccr & ~CcrNzvc) | nz | (v << 1) | carry);
    return r;
}

inline uint16_t shifted16(uint8_t& ccr, uint16_t r, unsigned carry)
{
    uint8_t nz = nz16(r);
    unsigned v = ((nz >> 3) ^ carry) & 1;
    ccr = uint8_t((ccr & ~CcrNzvc) | nz | (v << 1) | carry);
    return r;
}

using Binary8 = uint8_t (*)(uint8_t& ccr, uint8_t a, uint8_t m);
using Binary16 = uint16_t (*)(uint8_t& ccr, uint16_t a, uint16_t m);
using Unary8 = uint8_t (*)(uint8_t& ccr, uint8_t m);

inline uint8_t addOp(uint8_t& ccr, uint8_t a, uint8_t m) { return add8(ccr, a, m, 0); }
inline uint8_t adcOp(uint8_t& ccr, uint8_t a, uint8_t m) { return add8(ccr, a, m, ccr & CcrC); }
inline uint8_t subOp(uint8_t& ccr, uint8_t a, uint8_t m) { return sub8(ccr, a, m, 0); }
inline uint8_t sbcOp(uint8_t& ccr, uint8_t a, uint8_t m) { return sub8(ccr, a, m, ccr & CcrC); }
inline uint8_t cmpOp(uint8_t& ccr, uint8_t a, uint8_t m) { sub8(ccr, a, m, 0); return a; }
inline uint8_t andOp(uint8_t& ccr, uint8_t a, uint8_t m) { return logic8(ccr, a & m); }
inline uint8_t bitOp(uint8_t& ccr, uint8_t a, uint8_t m) { logic8(ccr, a & m); return a; }
inline uint8_t eorOp(uint8_t& ccr, uint8_t a, uint8_t m) { return logic8(ccr, a ^ m); }
inline uint8_t orOp(uint8_t& ccr, uint8_t a, uint8_t m) { return logic8(ccr, a | m); }
inline uint8_t loadOp(uint8_t& ccr, uint8_t, uint8_t m) { return logic8(ccr, m); }

inline uint16_t addOp16(uint8_t& ccr, uint16_t a, uint16_t m) { return add16(ccr, a, m); }
inline uint16_t subOp16(uint8_t& ccr, uint16_t a, uint16_t m) { return sub16(ccr, a, m); }
inline uint16_t cmpOp16(uint8_t& ccr, uint16_t a, uint16_t m) { sub16(ccr, a, m); return a; }
inline uint16_t loadOp16(uint8_t& ccr, uint16_t, uint16_t m) { return logic16(ccr, m); }

inline uint8_t negOp(uint8_t& ccr, uint8_t m) { return sub8(ccr, 0, m, 0); }

inline uint8_t comOp(uint8_t& ccr, uint8_t m)
{
    uint8_t r = uint8_t(~m);
    ccr = uint8_t((ccr & ~CcrNzvc) | nz8(r) | CcrC);
    return r;
}

inline uint8_t incOp(uint8_t& ccr, uint8_t m)
{
    uint8_t r = uint8_t(m + 1);
    ccr = uint8_t((ccr & ~(CcrN | CcrZ | CcrV)) | nz8(r) | (r == 0x80 ? CcrV : 0));
    return r;
}

inline uint8_t decOp(uint8_t& ccr, uint8_t m)
{
    uint8_t r = uint8_t(m - 1);
    ccr = uint8_t((ccr & ~(CcrN | CcrZ | CcrV)) | nz8(r) | (r == 0x7F ? CcrV : 0));
    return r;
}

inline uint8_t lsrOp(uint8_t& ccr, uint8_t m) { return shifted8(ccr, m >> 1, m & 1); }
inline uint8_t aslOp(uint8_t& ccr, uint8_t m) { return shifted8(ccr, uint8_t(m << 1), m >> 7); }
inline uint8_t asrOp(uint8_t& ccr, uint8_t m) { return shifted8(ccr, uint8_t((m >> 1) | (m & 0x80)), m & 1); }

inline uint8_t rolOp(uint8_t& ccr, uint8_t m)
{
    return shifted8(ccr, uint8_t((m << 1) | (ccr & CcrC)), m >> 7);
}

inline uint8_t rorOp(uint8_t& ccr, uint8_t m)
{
    return shifted8(ccr, uint8_t((m >> 1) | ((ccr & CcrC) << 7)), m & 1);
}

inline uint8_t clrOp(uint8_t& ccr, uint8_t)
{
    ccr = uint8_t((ccr & ~CcrNzvc) | CcrZ);
    return 0;
}

inline uint8_t tstOp(uint8_t& ccr, uint8_t m)
{
    ccr = uint8_t((ccr & ~CcrNzvc) | nz8(m));
    return m;
}
