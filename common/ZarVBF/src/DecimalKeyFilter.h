#pragma once
// The keystroke filter that turns a plain edit box into a decimal-number
// box: called from the box's KeyPress with the character (by reference; 0
// cancels the key). Keeps the text a number from dblMin to dblMax with at
// most decPlaces digits after the point and no leading zero; "-" toggles
// the sign at the start of the text when negative numbers are allowed. The
// box is reached by late binding (Text, SelStart, SelLength, SelText); a
// failure there ends the filter with the key as it is at that moment.
#include <cstdint>

#include "automation/Object.h"

namespace ZarVBF {

void formatDecimal(automation::Object& ctl, int& keyAscii, double dblMax, double dblMin, int32_t decPlaces = 10);

}  // namespace ZarVBF
