#pragma once
// What the two bill-generation forms share: the information box and a
// refusal, the day of a date, the hourglass while a run works and the
// current inventory period they open on.
#include <string>

#include "automation/Variant.h"

namespace ui {
class CommandButton;
class Control;
class Form;
class PictureBox;
}  // namespace ui

namespace QelBusinessExchange {

// An information box under the module's title.
void inform(const std::string& text);
// Tells why a run is refused and puts the focus where it is mended; false,
// so that a check can return it.
bool refuse(const std::string& text, ui::Control& focus);
// A date as "yyyy-mm-dd".
std::string day(const automation::Variant& date);
// The day of a date, its time dropped.
automation::Date dayOf(const automation::Variant& v);

// The hourglass while a run works, the normal pointer after it, however it ends.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// The strip along the window's bottom edge that holds the run and exit
// buttons, kept at its right end whatever the window's width.
void dockButtonStrip(ui::Form& form, ui::PictureBox& strip, ui::CommandButton& run, ui::CommandButton& exit);

// The inventory system's current period, as the forms show it.
struct CurrentPeriod {
    std::string caption;        // "<year>年第<period>期"
    automation::Variant start;  // the period's first day; empty when the period has no dates
    std::string now;            // the server's time "YYYY-MM-DD HH:MM:SS", or "" when unknown
};
CurrentPeriod readCurrentPeriod();

}  // namespace QelBusinessExchange
