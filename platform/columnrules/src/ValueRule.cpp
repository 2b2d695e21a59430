#include "columnrules/ValueRule.h"

#include <cmath>
#include <string>

#include "automation/Convert.h"
#include "vb/Gbk.h"
#include "vb/ScaledDecimal.h"

namespace columnrules {

namespace {

Refusal refusal(Refusal::Kind kind, std::string typed) {
    Refusal r;
    r.kind = kind;
    r.typed = std::move(typed);
    return r;
}

// A number refused by its value; `places` gives its decimals and `shown`
// what the message quotes, each asked only where it is needed (a number
// that passes, as nearly every one does, is neither counted nor written).
template <class Places, class Shown>
std::optional<Refusal> refusalOf(double value, Places places, Shown shown, const NumberRule& rule) {
    if (!std::isfinite(value)) return refusal(Refusal::Kind::NotANumber, shown());
    if (rule.whole && value != std::floor(value)) return refusal(Refusal::Kind::NotWhole, shown());
    if ((rule.least && value < *rule.least) || (rule.most && value > *rule.most)) {
        Refusal r = refusal(Refusal::Kind::OutOfRange, shown());
        r.least = rule.least;
        r.most = rule.most;
        return r;
    }
    if (rule.decimals < 0) return std::nullopt;
    if (const std::optional<int> decimals = places(); decimals && *decimals > rule.decimals) {
        Refusal r = refusal(Refusal::Kind::TooManyDecimals, shown());
        r.limit = rule.decimals;
        return r;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Refusal> refusalOfText(std::string_view text, int size, bool unicode, bool lines) {
    const vb::gbk::ColumnText scan = vb::gbk::scanForColumn(text, unicode, lines);
    if (scan.refused || scan.control) {
        Refusal r = refusal(scan.control ? Refusal::Kind::Control : Refusal::Kind::NotHeld, {});
        r.character = scan.refused;
        return r;
    }
    if (size <= 0 || scan.length <= static_cast<size_t>(size)) return std::nullopt;
    Refusal r = refusal(Refusal::Kind::TooLong, {});
    r.limit = size;
    r.inBytes = !unicode;
    return r;
}

std::optional<Refusal> refusalOfNumber(double value, const NumberRule& rule) {
    return refusalOf(
        value, [value] { return vb::decimalPlaces(value); }, [value] { return automation::formatDouble(value); }, rule);
}

std::optional<Refusal> refusalOfTypedNumber(std::string_view text, const NumberRule& rule) {
    // Only what a column reads as a number: no grouping ("1,000"), currency
    // sign or hexadecimal, which the conversion at the write would fail on.
    const bool numberCharacters = text.find_first_not_of(" \t+-.0123456789eE") == std::string_view::npos;
    const auto places = numberCharacters ? vb::decimalPlaces(text) : std::nullopt;
    const auto number = places ? automation::parseNumber(text) : std::nullopt;
    if (!number) return refusal(Refusal::Kind::NotANumber, std::string(text));
    return refusalOf(
        *number, [places] { return places; }, [text] { return std::string(text); }, rule);
}

}  // namespace columnrules
