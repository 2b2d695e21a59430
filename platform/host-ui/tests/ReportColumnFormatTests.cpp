// Each format code the reports give their columns, as the report viewer
// shows a value of it (on screen, in print and in the exported file).
#include <gtest/gtest.h>

#include "ReportColumnFormat.h"
#include "automation/Convert.h"
#include "automation/Variant.h"

namespace {

using automation::Variant;

TEST(ReportColumnFormat, EachCodeShowsItsValuesAsTheReportsMeanThem) {
    struct Case {
        const char* code;
        bool showTime;
        Variant value;
        const char* shown;
    };
    const Variant morning(automation::makeDate(2024, 5, 2, 10, 30));
    const Case cases[] = {
        {"0", false, morning, "2024-05-02"},
        {"0", true, morning, "2024-05-02 10:30:00"},
        {"0", false, Variant("2024-05-02 00:00:00"), "2024-05-02"},  // a date read back as text
        {"0", false, Variant("合计"), "合计"},
        {"1", false, Variant("0012"), "0012"},  // a code is no number
        {"1", false, Variant(12.5), "12.5"},
        {"2", false, Variant(0.01337529504327), "0.0134"},  // a daily average of a quantity
        {"2", false, Variant(1.5), "1.5"},
        {"2", false, Variant(int32_t(28)), "28"},  // days
        {"2", false, Variant(-3.0), "-3"},
        {"2", false, Variant("合计"), "合计"},
        {"4", false, Variant(1.005), "1.01"},
        {"4", false, Variant("1.500000"), "1.50"},
        {"6", false, Variant(1234567.891), "1234567.89"},
        {"6", false, Variant(-0.004), "0.00"},
        {"8", false, Variant(6.82543219), "6.8254"},
        {"9", false, Variant(0.125), "0.125"},  // a code no report passes: the value as it stands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("code ") + c.code + " " + c.shown);
        EXPECT_EQ(hostui::reportCellText(c.value, hostui::reportColumnFormat(c.code, c.showTime)), c.shown);
        EXPECT_EQ(hostui::reportCellText(Variant::null(), hostui::reportColumnFormat(c.code, c.showTime)), "");
    }
}

}  // namespace
