/*
 * Turns amounts and points into whole counts of hundredths, so that they can be added and compared
 * exactly, and refuses those beyond kMostHundredths in either direction. Figures from the program
 * are converted here directly, while for figures held in columns it builds SQL expressions that do
 * the same on the server. The refusal texts are translated for the clerk.
 */
#include "QelMCardManage/Hundredths.h"

#include <optional>

#include "automation/Convert.h"
#include "automation/Error.h"
#include "host/Language.h"
#include "sqltext/SqlText.h"
#include "vb/ScaledDecimal.h"

namespace QelMCardManage {

namespace {

// The message with the field's or subject's translated text for its "{}".
std::string hundredthsMessage(std::string_view message, std::string_view what) {
    return host::translate(message, {host::translate(what)});
}

// A missing count is out of bounds too, so withinBound may read the value once this has passed.
bool inBound(std::optional<std::int64_t> hundredths) {
    return hundredths && *hundredths <= kMostHundredths && *hundredths >= -kMostHundredths;
}

std::int64_t withinBound(std::optional<std::int64_t> hundredths, std::string_view what) {
    if (!inBound(hundredths)) automation::raise(automation::err::Overflow, "QelMCardManage", boundRefusal(what));
    return *hundredths;
}

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

// For example, 12.34 gives 1234.
std::int64_t hundredthsOf(double value, std::string_view what) {
    return withinBound(vb::scaledDecimal(value, 2), what);
}

std::int64_t hundredthsOfText(std::string_view text, std::string_view what) {
    if (isBlank(text)) return 0;
    // The text is read as a decimal first, so an ordinary figure does not pass through a double.
    if (auto hundredths = vb::scaledDecimal(text, 2)) return withinBound(hundredths, what);
    // What the runtime reads besides (a number too large for the count, &H,
    // an exponent with D) goes by its double; anything else is no number.
    const auto number = automation::parseNumber(text);
    if (!number)
        automation::raise(automation::err::TypeMismatch, "QelMCardManage",
                          hundredthsMessage("{}不是数字，未保存！", what));
    return hundredthsOf(*number, what);
}

// Does not raise, unlike hundredthsOfText: text that gives no count and a count beyond the bound
// both answer nullopt, while blank text is 0.
std::optional<std::int64_t> countableHundredths(std::string_view text) {
    if (isBlank(text)) return 0;
    const auto hundredths = vb::scaledDecimal(text, 2);
    return inBound(hundredths) ? hundredths : std::nullopt;
}

double amountOfHundredths(std::int64_t hundredths) { return static_cast<double>(hundredths) / 100; }

std::string mostHundredthsText() { return sqltext::SqlHundredths(kMostHundredths); }

std::string boundRefusal(std::string_view what) {
    std::string text = hundredthsMessage("{}超出可以准确计算的范围（最大 {most}），未保存！", what);
    // The limit is put in by hand after translation; a translation without "{most}" is left as it
    // is.
    if (auto at = text.find("{most}"); at != std::string::npos) text.replace(at, 6, mostHundredthsText());
    return text;
}

std::string balanceBoundRefusal() {
    // Every row of every save names it: translated again only when the
    // login's language is another.
    thread_local struct {
        // Held per thread, so no lock is needed.
        std::string language, text;
    } made;
    std::string language = host::currentLanguage();
    if (made.text.empty() || made.language != language) {
        made.text = boundRefusal("会员卡【%s】的余额");
        made.language = std::move(language);
    }
    return made.text;
}

// Rounded before the cast, because a cast to bigint cuts decimals off: a float 0.29 times 100 can
// be 28.999999999999996, which would become 28. The inner brackets let a sum be passed as the
// expression.
std::string sqlHundredths(std::string_view expression) {
    return "cast(round((" + std::string(expression) + ") * 100, 0) as bigint)";
}

std::string sqlHundredthsPlus(std::string_view column, std::int64_t hundredths) {
    return sqlHundredthsPlus(column, std::to_string(hundredths));
}

// A null column counts as 0. Dividing by 100.0 keeps the decimals that whole-number division would
// drop: 12.50 plus 275 is (1250 + 275) / 100.0, which is 15.25 and not 15.
std::string sqlHundredthsPlus(std::string_view column, std::string_view hundredths) {
    return "(" + sqlHundredths("isnull(" + std::string(column) + ",0)") + " + " + std::string(hundredths) + ") / 100.0";
}

// True when either points column is beyond the bound, above or below zero; null counts as 0.
std::string sqlPointsBeyondBound() {
    const std::string most = sqltext::SqlHundredths(kMostHundredths);
    return "(abs(isnull(FAccNum,0)) > " + most + " or abs(isnull(FDecNum,0)) > " + most + ")";
}

}  // namespace QelMCardManage
