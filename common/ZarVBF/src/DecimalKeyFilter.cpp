/*
 * Decides for each typed character whether a number box may take it, by working out the text that
 * would result and testing it against the range and the decimal places. Backspace and Enter pass,
 * a minus is carried out here on the text itself, a point or digit is left for the box to insert,
 * and other characters are cancelled by setting the key to 0.
 */
#include "DecimalKeyFilter.h"
#include "KeepCallersError.h"

#include <algorithm>

#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace ZarVBF {

using automation::Variant;

namespace {

constexpr int Backspace = 8;
constexpr int CarriageReturn = 13;
constexpr int Minus = '-';
constexpr int Point = '.';

std::string textOf(automation::Object& ctl) { return ctl.get("Text").toString(); }
int32_t selStart(automation::Object& ctl) { return ctl.get("SelStart").toLong(); }
void deleteSelection(automation::Object& ctl) { ctl.let("SelText", Variant("")); }

// The new value is tested before anything is changed, so a sign that would leave the range does
// not alter the box. The caret moves with the text: "12" with the caret at 2 becomes "-12" with
// the caret at 3.
void toggleSign(automation::Object& ctl, double dblMax, double dblMin) {
    std::string text = textOf(ctl);
    int32_t caret = selStart(ctl);
    int32_t length = ctl.get("SelLength").toLong();
    if (vb::InStr(text, "-") == 0) {
        if (vb::Val("-" + text) < dblMin) return;
        deleteSelection(ctl);
        ctl.let("Text", Variant("-" + textOf(ctl)));
        ctl.let("SelStart", Variant(caret + length + 1));
    } else {
        if (vb::Val(vb::Replace(text, "-", "")) > dblMax) return;
        deleteSelection(ctl);
        ctl.let("Text", Variant(vb::Mid(textOf(ctl), 2)));
        // With the caret at 0 and nothing selected the sum is -1, hence the lower bound of 0.
        ctl.let("SelStart", Variant(std::max(caret + length - 1, 0)));
    }
}

bool digitFits(const std::string& candidate, double dblMax, double dblMin, int32_t decPlaces) {
    double value = vb::Val(candidate);
    if (value > dblMax || value < dblMin) return false;
    int32_t point = vb::InStr(candidate, ".");
    // With decPlaces 2, "1.234" has length 5 and its point at 2, so 3 digits follow and the key is
    // refused.
    if (point > 0 && vb::Len(candidate) - point > decPlaces) return false;
    // Refuses "05" but lets "0" and "0.5" through.
    if (vb::Left(candidate, 1) == "0" && vb::Len(candidate) >= 2 && vb::Mid(candidate, 2, 1) != ".") return false;
    return true;
}

}  // namespace

void formatDecimal(automation::Object& ctl, int& keyAscii, double dblMax, double dblMin, int32_t decPlaces) {
    KeepCallersError keep;
    try {
        if (keyAscii == Backspace || keyAscii == CarriageReturn) return;
        if (keyAscii == Minus) {
            if (dblMin < 0) toggleSign(ctl, dblMax, dblMin);
            // The sign is already in the text, so the key itself must not be inserted as well.
            keyAscii = 0;
            ctl.let("SelLength", Variant(0));
            return;
        }
        if (keyAscii == Point) {
            int32_t point = vb::InStr(textOf(ctl), ".");
            if (point > 0) {
                // InStr counts from 1 and SelStart from 0, so the position of the point is also
                // the caret place just behind it: 3 for "12.5".
                ctl.let("SelStart", Variant(point));
                ctl.let("SelLength", Variant(0));
                keyAscii = 0;
            } else {
                deleteSelection(ctl);
            }
            return;
        }
        if (keyAscii >= '0' && keyAscii <= '9') {
            // The selection goes first, so that the candidate is the text as the key would leave
            // it: "12" with the caret at 1 and key 5 gives "152".
            deleteSelection(ctl);
            std::string text = textOf(ctl);
            int32_t caret = selStart(ctl);
            std::string candidate = vb::Left(text, caret) + static_cast<char>(keyAscii) + vb::Mid(text, caret + 1);
            if (!digitFits(candidate, dblMax, dblMin, decPlaces)) keyAscii = 0;
            return;
        }
        keyAscii = 0;
    } catch (const automation::AutomationError&) {
        // The box lacks a member: the key stays as it is now.
        automation::DropError(automation::Dropped::Probe);
    }
}

}  // namespace ZarVBF
