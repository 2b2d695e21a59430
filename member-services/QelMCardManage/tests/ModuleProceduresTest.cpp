/*
 * Checks the module's free functions by calling them directly, with no shop or login: card status
 * names, cutting text to a byte length, stepping a number and the machine name. The table tests
 * print the input with a failure, so that the row can be found.
 */
#include <gtest/gtest.h>

#include <string>

#include "QelMCardManage/CardStatus.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "automation/Error.h"
#include "automation/ErrorNumberOf.h"

namespace {

using namespace QelMCardManage;

TEST(CardStatusNames, KnownCodesHaveNamesOthersNone) {
    const std::pair<int, const char*> cases[] = {{0, "正常"},   {1, "失效"}, {2, "挂失"}, {3, "作废"},
                                                 {9, "未使用"}, {4, ""},     {7, ""},     {-1, ""}};
    for (const auto& [code, name] : cases) EXPECT_EQ(GetCardStatusName(code), name) << code;
}

TEST(TrimToByteLen, CutsByAnsiBytesAndMarksLongCuts) {
    const std::string ascii300(300, 'a');
    EXPECT_EQ(TrimToByteLen(ascii300, 250), std::string(250, 'a') + "...");

    std::string chinese125, chinese130;
    for (int i = 0; i < 125; ++i) chinese125 += "卡";
    chinese130 = chinese125 + "卡卡卡卡卡";
    EXPECT_EQ(TrimToByteLen(chinese125, 250), chinese125) << "250 bytes fit";
    // The 130 characters take 260 ANSI bytes and are cut to 125, but no dots follow: those mark
    // only a result of more than 250 / 2 characters, such as the 250 letters above.
    EXPECT_EQ(TrimToByteLen(chinese130, 250), chinese125) << "125 characters are not more than 250 / 2";

    // A cut inside a double-byte character never leaves half of it.
    std::string mixed = "a" + chinese130;
    // The letter leaves 249 bytes: 124 characters use 248 and the last byte stays unused. In UTF-8
    // each of them is 3 bytes, hence 124 * 3 below.
    std::string cut = TrimToByteLen(mixed, 250);
    EXPECT_EQ(cut, "a" + chinese125.substr(0, 124 * 3));
    EXPECT_EQ(TrimToByteLen("", 250), "");
}

TEST(GetNextNumber, AdvancesKeepingTheWidthUpToTheCeiling) {
    struct Case {
        const char* number;
        int step;
        const char* next;
    };
    // With step 2 the number goes up by one, until 902 for three digits and 02 for two, where the
    // answer is empty; step 1 gives 0001 back unchanged.
    const Case cases[] = {{"012", 2, "013"},
                          {"901", 2, "902"},
                          {"902", 2, ""},
                          {"999", 2, ""},
                          {"0099", 2, "0100"},
                          {"00", 2, "01"},
                          {"01", 2, "02"},
                          {"02", 2, ""},
                          {"0001", 1, "0001"},
                          {"8800000001", 2, "8800000002"},
                          {"12345678901234567890", 2, "12345678901234567891"}};
    for (const auto& c : cases) EXPECT_EQ(GetNextNumber(c.number, c.step).toString(), c.next) << c.number;
}

TEST(GetNextNumber, RefusesWhatIsNoNumber) {
    EXPECT_EQ(automation::errorNumberOf([] { GetNextNumber("A12", 2); }), automation::err::TypeMismatch);
    // Both InvalidCall inputs are shorter than the step of 2.
    EXPECT_EQ(automation::errorNumberOf([] { GetNextNumber("1", 2); }), automation::err::InvalidCall);
    EXPECT_EQ(automation::errorNumberOf([] { GetNextNumber("", 2); }), automation::err::InvalidCall);
    EXPECT_EQ(automation::errorNumberOf([] { GetNextNumber(std::string(30, '1'), 2); }), automation::err::Overflow);
}

TEST(LocalMachine, HostNameIsInCapitals) {
    std::string name = GetLocalHostName();
    for (char c : name) EXPECT_FALSE(c >= 'a' && c <= 'z') << name;
}

}  // namespace
