#pragma once

#include <array>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

// What a baseline Huffman coder needs of its tables: which symbols the
// blocks it codes bring, and tables that have a code for each of them.
namespace HuffmanTables {

// By symbol: whether it is there (in a table) or wanted (by blocks).
using Symbols = std::array<bool, 256>;

// The symbols table has a code for.
Symbols symbolsOf(const JHUFF_TBL &table);

// True when have holds every symbol of wanted.
bool covers(const Symbols &have, const Symbols &wanted);

// Adds the AC symbols that code block (64 coefficients in natural order)
// to wanted; false when a value is wider than a baseline AC code carries.
bool addAcSymbols(const JCOEF *block, Symbols &wanted);

// Adds the DC symbols that every difference between two values in lowest
// to highest, and from 0 to each, needs; false when one is wider than a
// baseline DC code carries.
bool addDcSymbols(int lowest, int highest, Symbols &wanted);

// source with codes added for the symbols of wanted that it lacks: the
// lengths it had stand for how often its symbols came, the new ones are
// rare. At most 16 bits a code, as JPEG allows.
void widen(const JHUFF_TBL &source, const Symbols &wanted, JHUFF_TBL &out);

} // namespace HuffmanTables
