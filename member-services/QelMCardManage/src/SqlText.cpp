/*
 * Writes values as SQL literals for statements built as text. SqlLiteral picks the form by the
 * value's type and passes dates and other texts through SqlString, which does the quoting.
 */
#include "QelMCardManage/SqlText.h"

#include <cstdio>

#include "automation/Convert.h"

namespace QelMCardManage {

std::string SqlString(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 2);
    out += '\'';
    for (char c : value) {
        out += c;
        // A quote inside the value is doubled so that it does not end the literal: O'Neil becomes
        // 'O''Neil'.
        if (c == '\'') out += '\'';
    }
    out += '\'';
    return out;
}

std::string SqlLiteral(const automation::Variant& value) {
    const automation::Variant v = value.value();
    if (v.isEmptyOrNull() || v.isMissing()) return "NULL";
    if (v.isBoolean()) return v.toBool() ? "1" : "0";
    if (v.isDate()) {
        auto parts = automation::splitDate(v.toDate());
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.year, parts.month, parts.day,
                      parts.hour, parts.minute, parts.second);
        return SqlString(text);
    }
    if (v.isNumber()) return automation::formatDouble(v.toDouble());
    return SqlString(v.toString());
}

}  // namespace QelMCardManage
