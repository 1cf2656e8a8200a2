/*
 * Works out which Huffman symbols a baseline coder needs for given blocks and a range of DC
 * values, checks whether a table has them, and builds a wider table when it does not. widen turns
 * a table's code lengths back into pseudo-frequencies, adds the rarest frequency for each missing
 * symbol, and has fitTable rebuild a table limited to 16-bit codes.
 */
#include "photo/HuffmanTables.h"

#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace HuffmanTables {

namespace {

// Coefficients in the order the entropy coder takes them.
constexpr int ZigZag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                            12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                            35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                            58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// This is JPEG's size category. Examples: 0 gives 0, -1 gives 1, 5 gives 3, 300 gives 9.
int magnitudeBits(int v)
{
    int n = 0;
    for (v = std::abs(v); v; v >>= 1)
        ++n;
    return n;
}

// The widest values baseline codes carry for 8-bit samples: DC
// differences of 11 bits, AC values of 10.
constexpr int WidestDc = 11, WidestAc = 10;

// A Huffman table for these symbol counts (JPEG's Annex K.2: codes of at
// most 16 bits, the all-ones code left unused).
void fitTable(std::array<long, 257> freq, JHUFF_TBL &table)
{
    std::array<int, 257> codeSize{}, others;
    others.fill(-1);
    // Symbol 256 is a pseudo-symbol with frequency 1, so that the longest code goes to it and no
    // real symbol gets the all-ones code.
    freq[256] = 1;
    for (;;) {
        int c1 = -1, c2 = -1;
        // The sentinel stays above any sum here: widen gives at most 256 entries of at most 65536
        // each. With <=, ties go to the higher index.
        long v1 = 1000000000L, v2 = 1000000000L;
        for (int i = 0; i <= 256; ++i)
            if (freq[size_t(i)] && freq[size_t(i)] <= v1) {
                v1 = freq[size_t(i)];
                c1 = i;
            }
        for (int i = 0; i <= 256; ++i)
            if (freq[size_t(i)] && freq[size_t(i)] <= v2 && i != c1) {
                v2 = freq[size_t(i)];
                c2 = i;
            }
        if (c2 < 0)
            break;
        freq[size_t(c1)] += freq[size_t(c2)];
        freq[size_t(c2)] = 0;
        ++codeSize[size_t(c1)];
        // others chains the symbols merged into a branch; every symbol in both chains gets one bit
        // longer, and the chains are joined.
        while (others[size_t(c1)] >= 0) {
            c1 = others[size_t(c1)];
            ++codeSize[size_t(c1)];
        }
        others[size_t(c1)] = c2;
        ++codeSize[size_t(c2)];
        while (others[size_t(c2)] >= 0) {
            c2 = others[size_t(c2)];
            ++codeSize[size_t(c2)];
        }
    }
    std::array<int, 33> bits{};
    for (int i = 0; i <= 256; ++i)
        if (codeSize[size_t(i)])
            ++bits[size_t(std::min(codeSize[size_t(i)], 32))];
    // For each length over 16, a pair of codes is removed from that length, one code goes up to
    // the next shorter length, and a shorter code is split into two, until no code is longer than
    // 16 bits.
    for (int i = 32; i > 16; --i)
        while (bits[size_t(i)] > 0) {
            int j = i - 2;
            while (bits[size_t(j)] == 0)
                --j;
            bits[size_t(i)] -= 2;
            ++bits[size_t(i - 1)];
            bits[size_t(j + 1)] += 2;
            --bits[size_t(j)];
        }
    int longest = 16;
    while (bits[size_t(longest)] == 0)
        --longest;
    // This removes one code of the longest length: the pseudo-symbol's.
    --bits[size_t(longest)]; // the reserved code
    std::memset(table.bits, 0, sizeof table.bits);
    for (int i = 1; i <= 16; ++i)
        table.bits[i] = UINT8(bits[size_t(i)]);
    int p = 0;
    // Values are listed by code length, then by symbol; the loop stops before 256, so the
    // pseudo-symbol is never listed.
    for (int length = 1; length <= 32; ++length)
        for (int symbol = 0; symbol < 256; ++symbol)
            if (codeSize[size_t(symbol)] == length)
                table.huffval[p++] = UINT8(symbol);
}

} // namespace

Symbols symbolsOf(const JHUFF_TBL &table)
{
    Symbols have{};
    int count = 0;
    for (int i = 1; i <= 16; ++i)
        count += table.bits[i];
    // At most 256 values are read, whatever bits claims.
    for (int i = 0; i < std::min(count, 256); ++i)
        have[table.huffval[i]] = true;
    return have;
}

bool covers(const Symbols &have, const Symbols &wanted)
{
    for (size_t symbol = 0; symbol < wanted.size(); ++symbol)
        if (wanted[symbol] && !have[symbol])
            return false;
    return true;
}

bool addAcSymbols(const JCOEF *block, Symbols &wanted)
{
    // Most coefficients are zero: find the others first, in coding order,
    // then walk only them.
    quint64 nonZero = 0;
    // Bit k marks a nonzero coefficient at zigzag position k; DC (k = 0) is left out.
    for (int k = 1; k < 64; ++k)
        nonZero |= quint64(block[ZigZag[k]] != 0) << k;
    int last = 0;
    while (nonZero) {
        const int k = std::countr_zero(nonZero);
        nonZero &= nonZero - 1;
        const int bits = magnitudeBits(block[ZigZag[k]]);
        if (bits > WidestAc)
            return false;
        // Runs of zeros over 15 take ZRL (0xF0) symbols. Example: last = 2 and k = 20 give a run
        // of 17, so one 0xF0 and then symbol 0x1s, where s is the value's bit count.
        int run = k - last - 1;
        for (; run > 15; run -= 16)
            wanted[0xF0] = true;
        wanted[size_t((run << 4) | bits)] = true;
        last = k;
    }
    // A block whose last nonzero coefficient is not at 63 ends with EOB; an all-zero AC block
    // needs only that.
    if (last != 63)
        wanted[0x00] = true; // end of block
    return true;
}

bool addDcSymbols(int lowest, int highest, Symbols &wanted)
{
    // The widest difference is the larger of the range's width and either end's distance from 0.
    // Example: -100 to 300 gives max(400, 300) = 400, which is 9 bits, so symbols 0 to 9 are
    // wanted.
    const int widest = magnitudeBits(std::max(highest - lowest, std::max(-lowest, highest)));
    if (widest > WidestDc)
        return false;
    for (int bits = 0; bits <= widest; ++bits)
        wanted[size_t(bits)] = true;
    return true;
}

void widen(const JHUFF_TBL &source, const Symbols &wanted, JHUFF_TBL &out)
{
    std::array<long, 257> freq{};
    int p = 0;
    for (int length = 1; length <= 16; ++length)
        for (int n = 0; n < source.bits[length]; ++n)
            if (p < 256)
                freq[source.huffval[p++]] = 1L << (17 - length);
    for (int symbol = 0; symbol < 256; ++symbol)
        if (wanted[size_t(symbol)] && !freq[size_t(symbol)])
            freq[size_t(symbol)] = 1;
    fitTable(freq, out);
}

} // namespace HuffmanTables
