/*
 * Gives the run forms their common behaviour: messages, day values, the wait pointer, a docked
 * button strip and the period to open on. The period is found in two steps, since the year and
 * period settings must be read before they can select the row holding its first day.
 */
#include "RunFormSupport.h"

#include <cstdint>

#include "modPublic.h"
#include "ui/CommandButton.h"
#include "ui/Control.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/PictureBox.h"
#include "ui/Screen.h"
#include "ui/Types.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Numbers.h"

namespace QelBusinessExchange {

void inform(const std::string& text) { ui::MsgBox(text, ui::vbInformation, kMessageTitle); }

bool refuse(const std::string& text, ui::Control& focus) {
    inform(text);
    focus.setFocus();
    return false;
}

std::string day(const automation::Variant& date) { return vb::Format(date, "yyyy-mm-dd"); }

automation::Date dayOf(const automation::Variant& v) { return vb::DateValue(v.toDate()); }

void dockButtonStrip(ui::Form& form, ui::PictureBox& strip, ui::CommandButton& run, ui::CommandButton& exit) {
    constexpr int StripHeight = 600, ButtonWidth = 1095, ButtonHeight = 360, Gap = 120;
    strip.setAlign(ui::vbAlignBottom);
    strip.setHeight(StripHeight);
    run.setContainer(&strip);
    exit.setContainer(&strip);
    // Called once below and again on each resize, after this function has returned, so the form
    // and both buttons must outlive the handler. With a scale width of 6000, right is 5880, exit
    // starts at 4785 and run at 3570, which leaves 120 between them.
    auto place = [&form, &run, &exit] {
        const int right = form.scaleWidth() - Gap;
        exit.move(right - ButtonWidth, Gap, ButtonWidth, ButtonHeight);
        run.move(right - 2 * ButtonWidth - Gap, Gap, ButtonWidth, ButtonHeight);
    };
    place();
    form.onResize(place);
}

Hourglass::Hourglass() { ui::screen()->setMousePointer(ui::vbHourglass); }

Hourglass::~Hourglass() { ui::screen()->setMousePointer(0); }

// An empty setting becomes 0 through Val, so the query stays valid SQL and asks for year 0 or
// period 0, while the caption just lacks that number.
CurrentPeriod readCurrentPeriod() {
    CurrentPeriod p;
    const std::string year =
        GetFieldValue("t_systemprofile", "FValue", "FCategory='IC' And FKey='CurrentYear'", automation::Variant(""))
            .textOrEmpty();
    const std::string period =
        GetFieldValue("t_systemprofile", "FValue", "FCategory='IC' And FKey='CurrentPeriod'", automation::Variant(""))
            .textOrEmpty();
    p.caption = year + "年第" + period + "期";
    // Year and period are numbers of the account set's own settings; they
    // enter the SQL as whole numbers.
    p.start = GetFieldValue("T_PeriodDate", "FStartDate",
                            "FYear=" + std::to_string(static_cast<int32_t>(vb::Val(year))) +
                                " And FPeriod=" + std::to_string(static_cast<int32_t>(vb::Val(period))),
                            automation::Variant());
    p.now = GetServerTime("YYYY-MM-DD HH:MM:SS");
    return p;
}

}  // namespace QelBusinessExchange
