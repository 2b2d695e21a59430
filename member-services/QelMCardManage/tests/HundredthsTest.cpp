// Amounts and points read into whole hundredths, rounded on their decimal
// digits, and the bound's refusal, whose figure is written from the bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/PointBatch.h"
#include "automation/ErrorNumberOf.h"
#include "host/ShareProps.h"
#include "system/SettingsStore.h"
#include "system/TemporarySettings.h"
#include "testsupport/TemporaryDirectory.h"

namespace {

using namespace QelMCardManage;
using automation::errorNumberOf;

// As a reading, -1 would be -0.01, so no case in the table may expect that amount.
constexpr std::int64_t kRefused = -1;

// The result starts as kRefused and changes only when read() returns, so a refusal can stand in
// the same column as the figures.
std::int64_t hundredthsOrRefusal(auto read) {
    std::int64_t hundredths = kRefused;
    return errorNumberOf([&] { hundredths = read(); }) == automation::err::Overflow ? kRefused : hundredths;
}

}  // namespace

TEST(Hundredths, HalvesGoAwayFromZeroOnTheDigitsWithinTheBound) {
    const struct {
        const char* text;
        std::int64_t hundredths;
    } cases[] = {
        {"1.005", 101},
        {"-1.005", -101},
        {"100.005", 10001},
        {"0.005", 1},
        {"2.675", 268},
        {"0.3", 30},
        {"9999999999999.99", kMostHundredths},
        {"-9999999999999.99", -kMostHundredths},
        {"9999999999999.994", kMostHundredths},
        {"9999999999999.995", kRefused},
        {"10000000000000.00", kRefused},
        {"-10000000000000.00", kRefused},
        {"99999999999999", kRefused},
        {"1e18", kRefused},
    };
    for (const auto& c : cases) {
        // The text is read in two ways: hundredthsOfText raises beyond the bound,
        // countableHundredths answers with an empty optional, and both must agree on each case.
        EXPECT_EQ(hundredthsOrRefusal([&] { return hundredthsOfText(c.text, "充值金额"); }), c.hundredths)
            << "typed " << c.text;
        // A figure shown or handed on as it stands counts within the same bound.
        EXPECT_EQ(countableHundredths(c.text).value_or(kRefused), c.hundredths) << "shown " << c.text;
        // Fifteen digits at most: the double shows the digits typed.
        const std::string text = c.text;
        // 9999999999999.99 has 15 digits and is read as a double too; 9999999999999.995 has 16 and
        // is left out, as its double need not show the same digits.
        if (std::count_if(text.begin(), text.end(), [](char d) { return d >= '0' && d <= '9'; }) <= 15) {
            EXPECT_EQ(hundredthsOrRefusal([&] { return hundredthsOf(std::stod(c.text), "充值金额"); }), c.hundredths)
                << "as a double " << c.text;
        }
    }
    EXPECT_EQ(hundredthsOf(0.1 + 0.2, "积分"), 30) << "a sum's binary rest is no hundredth";
    // Empty text counts as 0, and outer spaces and thousands separators are skipped; letters after
    // the digits raise a type mismatch instead of being cut off. A NaN is refused as an overflow,
    // like a figure beyond the bound.
    EXPECT_EQ(hundredthsOfText("", "积分"), 0);
    EXPECT_EQ(hundredthsOfText(" 1,234.5 ", "积分"), 123450);
    EXPECT_EQ(errorNumberOf([] { hundredthsOfText("12abc", "积分"); }), automation::err::TypeMismatch);
    EXPECT_EQ(errorNumberOf([] { hundredthsOf(std::numeric_limits<double>::quiet_NaN(), "积分"); }),
              automation::err::Overflow);
    EXPECT_EQ(amountOfHundredths(101), 1.01);
    // The largest figure must survive the way to a double and back; its 999999999999999 hundredths
    // have 15 digits, which a double still keeps apart.
    EXPECT_EQ(hundredthsOf(amountOfHundredths(kMostHundredths), "余额"), kMostHundredths);
}

TEST(Hundredths, TheBoundsRefusalShowsTheBoundInTheUsersLanguage) {
    // The shared properties outlive this test, so their value is kept here and put back at the
    // end.
    const auto props = host::ShareProps::current("PropsString");
    host::ShareProps::setCurrent("PropsString", "");
    EXPECT_EQ(mostHundredthsText(), "9999999999999.99");
    EXPECT_EQ(boundRefusal("充值金额"), "充值金额超出可以准确计算的范围（最大 9999999999999.99），未保存！");
    // This refusal keeps its %s for the caller to fill in, whereas beyondBound puts the card in
    // itself; the braces in "P{}1" show that a card number is not taken for a placeholder.
    EXPECT_EQ(balanceBoundRefusal(), "会员卡【%s】的余额超出可以准确计算的范围（最大 9999999999999.99），未保存！");
    EXPECT_EQ(PointBatch::beyondBound("P{}1"),
              "卡号【P{}1】的积分超出可以准确计算的范围（最大 9999999999999.99），未保存！");

    // English from the tier's own translations, as the program gathers them.
    sys::TemporarySettings settings;
    testsupport::TemporaryDirectory resources("hundredths-lang");
    std::filesystem::copy_file(
        std::filesystem::path(__FILE__).parent_path().parent_path() / "resources/lang/QelMCardManage.en.txt",
        resources.path() / "J8Base.en.txt");
    sys::SettingsStore::current().setValue("HKLM\\SOFTWARE\\Tessary\\Retail", "ResourceDir", resources.path().string());
    sys::SettingsStore::current().setValue("HKCU\\Software\\Tessary\\Retail", "Language", std::string("en"));
    const std::string beyond = ": beyond what can be counted exactly (at most 9999999999999.99). Nothing was saved.";
    // The caller passes the same Chinese label as before; it is translated along with the sentence
    // around it.
    EXPECT_EQ(boundRefusal("充值金额"), "The top-up amount" + beyond);
    EXPECT_EQ(balanceBoundRefusal(), "The balance of member card [%s]" + beyond);
    EXPECT_EQ(PointBatch::beyondBound("P1"), "The points of card [P1]" + beyond);
    host::ShareProps::setCurrent("PropsString", props);
}
