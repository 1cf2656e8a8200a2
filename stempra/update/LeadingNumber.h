#pragma once

#include <QString>

// Reads the number a text starts with, the way BASIC's Val does: blanks,
// tabs and line feeds anywhere are skipped; then the longest prefix forming a
// number is taken (sign, digits with at most one decimal point, an exponent
// of E or D, or &H / &O with hexadecimal or octal digits). Text without such
// a prefix, or a number too large for a double, reads as 0.
double LeadingNumber(const QString &text);
