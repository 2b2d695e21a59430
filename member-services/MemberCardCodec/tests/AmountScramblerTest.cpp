#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemberCardCodec/AmountScrambler.h"
#include "automation/Error.h"

namespace {

using MemberCardCodec::DecryptAmount;
using MemberCardCodec::EncryptAmount;

TEST(AmountScrambler, RoundTripsGiveTheNormalisedAmount) {
    struct Case {
        const char* amount;
        const char* readBack;
    };
    const std::vector<Case> cases = {
        {"0", "0"},           {"0.00", "0"},         {"-0", "0"},          {"12.5", "12.5"},
        {"12.50", "12.5"},    {"0.01", "0.01"},      {"0.1", "0.1"},       {"150", "150"},
        {"-3", "-3"},         {"-0.05", "-0.05"},    {"+7", "7"},          {"  8.25  ", "8.25"},
        {"1234.5678", "1234.5678"},                  {"99999999.99", "99999999.99"},
        {"123456789012.34", "123456789012.34"},      {"1e3", "1000"},     {".5", "0.5"},
    };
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
    EXPECT_EQ(EncryptAmount("0"), "1");
    EXPECT_EQ(EncryptAmount("-1"), "4574");
}

TEST(AmountScrambler, NoAmountIsStoredAsZero) {
    for (const char* text : {"", "abc", "1,000", "&H10", "12a", "-", ".", "1e"}) EXPECT_EQ(EncryptAmount(text), "0") << text;
    EXPECT_EQ(DecryptAmount("0"), "0");
    EXPECT_EQ(DecryptAmount(""), "0");
}

TEST(AmountScrambler, ZeroIsCodedAndAmountsDifferingInTrailingZerosAgree) {
    std::string zero = EncryptAmount("0.000");
    EXPECT_EQ(zero.size(), 1u);
    EXPECT_NE(zero, "0");
    EXPECT_EQ(EncryptAmount("25.10"), EncryptAmount("25.1"));
    EXPECT_EQ(EncryptAmount("25.1   "), EncryptAmount("25.1"));
}

TEST(AmountScrambler, DamagedTextsFailOrReadAsZero) {
    // A control character unshifts below code 0.
    try {
        DecryptAmount(std::string("\x01\x01\x01", 3));
        FAIL() << "a damaged text must fail";
    } catch (const automation::AutomationError& e) {
        EXPECT_EQ(e.number(), automation::err::InvalidCall);
    }
    // Letters that unshift to something that is no number read as zero.
    EXPECT_EQ(DecryptAmount("zzz"), "0");
}

}  // namespace
