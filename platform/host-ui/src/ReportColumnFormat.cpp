#include "ReportColumnFormat.h"

#include "vb/Format.h"

namespace hostui {

namespace {

struct ColumnFormat {
    const char* code;
    const char* format;
    const char* withTime;  // when the column shows the time of day
};
constexpr ColumnFormat kColumnFormats[] = {
    {"0", "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss"},  // dates
    {"2", "0.####", "0.####"},                   // quantities: as many places as they hold, up to four
    {"4", "0.00", "0.00"},                       // prices
    {"6", "0.00", "0.00"},                       // amounts
    {"8", "0.0000", "0.0000"},                   // exchange rates
};

}  // namespace

std::string_view reportColumnFormat(std::string_view code, bool showTime) {
    for (const ColumnFormat& f : kColumnFormats)
        if (code == f.code) return showTime ? f.withTime : f.format;
    return {};
}

bool reportColumnIsFigure(std::string_view format) { return format.starts_with('0'); }

std::string reportCellText(const automation::Variant& value, std::string_view format) {
    if (value.isEmptyOrNull()) return {};
    std::string text = vb::Format(value, format);
    // VB keeps the point of a whole number whose places are all optional ("28.").
    if (format.ends_with('#') && text.ends_with('.')) text.pop_back();
    return text;
}

}  // namespace hostui
