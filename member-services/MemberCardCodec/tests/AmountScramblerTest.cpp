/*
 * Checks the scrambler from both sides: round trips, exact stored texts, and the inputs each
 * direction refuses. The round trips alone would still pass if both directions changed together,
 * so fixed stored texts are pinned beside them. Errors are compared by number, through
 * errorNumberOf, with the failing input printed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemberCardCodec/AmountScrambler.h"
#include "automation/Error.h"
#include "automation/ErrorNumberOf.h"

namespace {

using MemberCardCodec::DecryptAmount;
using MemberCardCodec::EncryptAmount;

TEST(AmountScrambler, RoundTripsGiveTheNormalisedAmount) {
    struct Case {
        const char* amount;
        const char* readBack;
    };
    const std::vector<Case> cases = {
        {"0", "0"},
        {"0.00", "0"},
        {"-0", "0"},
        {"12.5", "12.5"},
        {"12.50", "12.5"},
        {"0.01", "0.01"},
        {"0.1", "0.1"},
        {"150", "150"},
        {"-3", "-3"},
        {"-0.05", "-0.05"},
        {"+7", "7"},
        {"  8.25  ", "8.25"},
        {"1234.5678", "1234.5678"},
        {"99999999.99", "99999999.99"},
        {"123456789012.34", "123456789012.34"},
        // The largest balance keeps every cent, both ways.
        {"9999999999999.99", "9999999999999.99"},
        {"-9999999999999.99", "-9999999999999.99"},
        {"1e3", "1000"},
        {".5", "0.5"},
    };
    // The expected text is the shortest form, not the input: 12.50 reads back as 12.5 and 1e3 as
    // 1000.
    for (const auto& c : cases) {
        std::string stored = EncryptAmount(c.amount);
        EXPECT_EQ(DecryptAmount(stored), c.readBack) << "amount " << c.amount << " stored as " << stored;
        for (unsigned char ch : stored) {
            EXPECT_GE(ch, 0x2C) << c.amount;
            EXPECT_LE(ch, 0x60) << c.amount;
        }
    }
}

TEST(AmountScrambler, TheStoredFormIsFixed) {
    // Balances already stored must stay readable: pin the form.
    EXPECT_EQ(EncryptAmount("150.5"), "5;7=:");
    EXPECT_EQ(DecryptAmount("5;7=:"), "150.5");
    // A coded zero is the digit 0 shifted by one, distinct from the bare 0 that an empty amount
    // gives.
    EXPECT_EQ(EncryptAmount("0"), "1");
    // The scaled text -100 reversed is 001-, and shifts of 4 to 7 give 4574.
    EXPECT_EQ(EncryptAmount("-1"), "4574");
}

TEST(AmountScrambler, NoAmountIsStoredAsZeroButATextThatIsNoAmountRaises) {
    EXPECT_EQ(EncryptAmount(""), "0");
    EXPECT_EQ(EncryptAmount("   "), "0");
    EXPECT_EQ(DecryptAmount("0"), "0");
    EXPECT_EQ(DecryptAmount(""), "0");
    // The sign and the point alone have no digit, 1e has no exponent digit, and 1,000 and 12a
    // leave characters unread.
    for (const char* text : {"abc", "1,000", "&H10", "12a", "-", ".", "1e"})
        EXPECT_EQ(automation::errorNumberOf([&] { EncryptAmount(text); }), automation::err::TypeMismatch) << text;
}

TEST(AmountScrambler, AnAmountWhoseCentsTheTextCannotHoldRaisesInsteadOfLosingThem) {
    // The limit is exclusive: 10000000000000 is exactly 1e15 cents and is the smallest whole
    // amount refused.
    for (const char* text : {"10000000000000", "99999999999999", "-1e13", "1e17"})
        EXPECT_EQ(automation::errorNumberOf([&] { EncryptAmount(text); }), automation::err::Overflow) << text;
}

TEST(AmountScrambler, ZeroIsCodedAndAmountsDifferingInTrailingZerosAgree) {
    std::string zero = EncryptAmount("0.000");
    EXPECT_EQ(zero.size(), 1u);
    EXPECT_NE(zero, "0");
    EXPECT_EQ(EncryptAmount("25.10"), EncryptAmount("25.1"));
    EXPECT_EQ(EncryptAmount("25.1   "), EncryptAmount("25.1"));
}

// The text zzz has shifts of 3 to 5 taken off and reads uvw; a single dot becomes a minus sign.
TEST(AmountScrambler, AStoredTextThatDoesNotReadAsAnAmountRaises) {
    // Shifted below code 0, unshifted to letters, to a sign alone, to a
    // character beyond the single-byte range: none of them reads as zero.
    for (const std::string& stored :
         {std::string("\x01\x01\x01", 3), std::string("zzz"), std::string("."), std::string("\xE4\xB8\xAD")})
        EXPECT_EQ(automation::errorNumberOf([&] { DecryptAmount(stored); }), automation::err::InvalidCall) << stored;
}

}  // namespace
