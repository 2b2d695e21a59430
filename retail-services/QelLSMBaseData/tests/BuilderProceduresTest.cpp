// The builder's module procedures: the next code after a taken one, and
// the check and conversion of a field's value.
#include <gtest/gtest.h>

#include "BuilderProcedures.h"
#include "Errors.h"
#include "automation/Error.h"
#include "vb/Gbk.h"

namespace {

using automation::Variant;
using automation::VarType;
using namespace QelLSMBaseData;

// The number at the end keeps its leading zeros, so 01.009 gives 01.010, and it grows once its
// width is used up, as 99 gives 100. A segment without digits has its last character moved one
// code up, so XZ gives X[. For 12A the expected 013 is 12 plus one, padded to the old three
// characters.
TEST(IncrementNumber, CountsTheLastSegmentUpAtItsWidth) {
    // An empty result says that no next code is given. Both long codes expect that, 31 digits
    // alone and 15 digits after a letter, while 14 nines after a letter still count up to 15
    // digits.
    const std::string longNumber(31, '1');
    const std::string manyDigits = "A" + std::string(15, '1');
    const struct {
        std::string code, next;
    } cases[] = {
        {"0001", "0002"}, {"01.009", "01.010"}, {"99", "100"},
        {"1.9", "1.10"},  {"A", "B"},           {"AB12", "AB13"},
        {"A9", "A10"},    {"XZ", "X["},         {"12A", "013"},
        {"A099", "A100"}, {"  ", ""},           {"01.", ""},
        {longNumber, ""}, {manyDigits, ""},     {"A" + std::string(14, '9'), "A100000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(IncrementNumber(c.code), c.next) << c.code;
}

TEST(CheckVariant, ConvertsToTheFieldsTypeAndRefusesWhatItCannot) {
    const struct {
        Variant value;
        int32_t adoType, size;
        bool required;
        Variant expected;  // Null: the value becomes Null
        int32_t error;     // 0: no error
    } cases[] = {
        {Variant("1.5"), 5, 0, false, Variant(1.5), 0},
        {Variant("12"), 3, 0, false, Variant(12), 0},
        {Variant(12), 200, 10, false, Variant("12"), 0},
        {Variant("abc"), 5, 0, false, Variant(), err::WrongType},
        {Variant("3000000000"), 3, 0, false, Variant(), err::ValueOverflow},
        {Variant(""), 200, 10, false, Variant::null(), 0},
        {Variant(), 3, 0, false, Variant::null(), 0},
        {Variant(""), 200, 10, true, Variant(), err::Required},
        {Variant::null(), 5, 0, true, Variant(), err::Required},
        // A text the column cannot hold is refused, never cut (a Chinese character is 2 bytes).
        {Variant("abcdef"), 200, 4, false, Variant(), err::TooLong},
        {Variant("一二三四五"), 200, 5, false, Variant(), err::TooLong},
        {Variant("x一"), 200, 2, false, Variant(), err::TooLong},
        {Variant("一二"), 200, 4, false, Variant("一二"), 0},
        {Variant("any"), 200, 0, false, Variant("any"), 0},
    };
    for (const auto& c : cases) {
        // CheckVariant converts its argument in place, so it works on a copy and c.value stays as
        // given for the messages.
        Variant value = c.value;
        try {
            CheckVariant("FField", value, VarTypeOfAdoType(c.adoType), c.size, c.required);
            // Reached when the call did not throw, so a row that expects an error fails here.
            EXPECT_EQ(c.error, 0) << c.value.toString();
            if (c.expected.isNull()) EXPECT_TRUE(value.isNull()) << c.value.toString();
            else EXPECT_TRUE(value.sameAs(c.expected)) << c.value.toString() << " -> " << value.toString();
        } catch (const automation::AutomationError& e) {
            EXPECT_EQ(e.number(), c.error) << c.value.toString();
            // Source and description are the same for every refusal; the number alone tells a
            // wrong type from an overflow, a missing value or a text that is too long.
            EXPECT_EQ(e.source(), "VyxBasqGL.Globals.CheckVariant");
            EXPECT_EQ(e.description(), "Variable ='FField'");
        }
    }
}

}  // namespace
