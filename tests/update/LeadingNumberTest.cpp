#include "update/LeadingNumber.h"

#include <gtest/gtest.h>

TEST(LeadingNumber, BlanksTabsAndLineFeedsAnywhereAreSkipped)
{
    EXPECT_DOUBLE_EQ(LeadingNumber(" 305\nnuova versione"), 305);
    EXPECT_DOUBLE_EQ(LeadingNumber("3 0 5"), 305);
    EXPECT_DOUBLE_EQ(LeadingNumber("\t3\n0\t5 abc"), 305);
    EXPECT_DOUBLE_EQ(LeadingNumber("- 1 2"), -12);
    // A carriage return is not a blank: it ends the number.
    EXPECT_DOUBLE_EQ(LeadingNumber("30\r5"), 30);
}

TEST(LeadingNumber, DecimalsSignsAndExponents)
{
    EXPECT_DOUBLE_EQ(LeadingNumber("3.02"), 3.02);
    EXPECT_DOUBLE_EQ(LeadingNumber("1.2.3"), 1.2);
    EXPECT_DOUBLE_EQ(LeadingNumber(".5"), 0.5);
    EXPECT_DOUBLE_EQ(LeadingNumber("7."), 7);
    EXPECT_DOUBLE_EQ(LeadingNumber("+42x"), 42);
    EXPECT_DOUBLE_EQ(LeadingNumber("-3.5"), -3.5);
    EXPECT_DOUBLE_EQ(LeadingNumber("3E2"), 300);
    EXPECT_DOUBLE_EQ(LeadingNumber("3e+2"), 300);
    EXPECT_DOUBLE_EQ(LeadingNumber("3D2"), 300);
    EXPECT_DOUBLE_EQ(LeadingNumber("25E-1"), 2.5);
    // An exponent letter without digits is not part of the number.
    EXPECT_DOUBLE_EQ(LeadingNumber("302E"), 302);
    EXPECT_DOUBLE_EQ(LeadingNumber("302E-x"), 302);
    EXPECT_DOUBLE_EQ(LeadingNumber("302Ex5"), 302);
}

TEST(LeadingNumber, RadixPrefixes)
{
    EXPECT_DOUBLE_EQ(LeadingNumber("&H12E"), 0x12E);
    EXPECT_DOUBLE_EQ(LeadingNumber("&hff"), 255);
    EXPECT_DOUBLE_EQ(LeadingNumber("&O17"), 15);
    EXPECT_DOUBLE_EQ(LeadingNumber("&o178"), 15);
    EXPECT_DOUBLE_EQ(LeadingNumber("&H"), 0);
    EXPECT_DOUBLE_EQ(LeadingNumber("&X10"), 0);
    // The radix form has no sign of its own.
    EXPECT_DOUBLE_EQ(LeadingNumber("-&H10"), 0);
}

TEST(LeadingNumber, TextWithoutANumberReadsZero)
{
    EXPECT_DOUBLE_EQ(LeadingNumber(""), 0);
    EXPECT_DOUBLE_EQ(LeadingNumber("   "), 0);
    EXPECT_DOUBLE_EQ(LeadingNumber("versione 305"), 0);
    EXPECT_DOUBLE_EQ(LeadingNumber("WININET Error: 12029"), 0);
    EXPECT_DOUBLE_EQ(LeadingNumber("-"), 0);
    EXPECT_DOUBLE_EQ(LeadingNumber("."), 0);
    EXPECT_DOUBLE_EQ(LeadingNumber("E5"), 0);
    // Out of a double's range: not a usable number either.
    EXPECT_DOUBLE_EQ(LeadingNumber("1E999"), 0);
    EXPECT_DOUBLE_EQ(LeadingNumber("&H" + QString(300, u'F')), 0);
}
