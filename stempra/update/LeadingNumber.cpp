#include "update/LeadingNumber.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// &H / &O: the prefix has no sign of its own.
double radixNumber(const std::u16string &s, std::size_t pos)
{
    if (pos + 1 >= s.size() || s[pos] != u'&')
        return 0;
    const char16_t kind = s[pos + 1];
    int base = 0;
    if (kind == u'H' || kind == u'h')
        base = 16;
    else if (kind == u'O' || kind == u'o')
        base = 8;
    else
        return 0;
    double value = 0;
    for (std::size_t i = pos + 2; i < s.size(); ++i) {
        const QChar c(s[i]);
        int digit = -1;
        if (isDigit(c))
            digit = c.unicode() - u'0';
        else if (base == 16 && c.toUpper() >= u'A' && c.toUpper() <= u'F')
            digit = c.toUpper().unicode() - u'A' + 10;
        if (digit < 0 || digit >= base)
            break;
        value = value * base + digit;
    }
    return value;
}

} // namespace

double LeadingNumber(const QString &text)
{
    std::u16string s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n')
            s.push_back(c.unicode());

    if (!s.empty() && s[0] == u'&') {
        const double value = radixNumber(s, 0);
        return std::isfinite(value) ? value : 0;
    }

    // Collect the matching prefix as plain ASCII; D is BASIC's
    // double-precision exponent letter and means the same as E.
    std::string number;
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    bool mantissaDigits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(QChar(s[i]))) {
            mantissaDigits = true;
            number += char(s[i]);
        } else if (s[i] == u'.' && !point) {
            point = true;
            number += '.';
        } else {
            break;
        }
    }
    if (!mantissaDigits)
        return 0;
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            exponent += char(s[j++]);
        const std::size_t firstDigit = j;
        while (j < s.size() && isDigit(QChar(s[j])))
            exponent += char(s[j++]);
        // A bare "E" or "E-" is not part of the number.
        if (j > firstDigit)
            number += exponent;
    }
    // from_chars ignores the user's locale (an Italian one would want a
    // comma) and leaves value alone when the number is out of range.
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return negative ? -value : value;
}
