/*
 * Cuts text to a byte width, names the local machine, works out the next number in a series and
 * reads member card data. Numbers arrive as text, are added up as 128-bit integers and go back to
 * text padded to their old width. Database reads go through ExecMCQuery, which creates the
 * maintenance class by name; GetMCFieldValue builds on it and closes the recordset it gets.
 */
#include "QelMCardManage/PublicFunctions.h"

#include "ado/Recordset.h"
#include "automation/Error.h"
#include "automation/Object.h"
#include "system/ComputerName.h"
#include "system/LocalAddress.h"
#include "vb/Gbk.h"
#include "vb/Strings.h"
#include "vb/Utf8.h"

namespace QelMCardManage {

namespace {

// Characters of a text as UTF-16 counts them.
size_t utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t pos = 0; pos < text.size();) units += vb::utf8::decode(text, pos) > 0xFFFF ? 2 : 1;
    return units;
}

// A whole number of up to 28 digits (what the run time's decimal type holds).
__int128 readWholeNumber(std::string_view text) {
    std::string_view digits = text;
    while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == ' ') digits.remove_suffix(1);
    if (digits.empty()) automation::raise(automation::err::TypeMismatch, "GetNextNumber");
    for (char c : digits)
        if (c < '0' || c > '9') automation::raise(automation::err::TypeMismatch, "GetNextNumber");
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    if (digits.size() > 28) automation::raise(automation::err::Overflow, "GetNextNumber");
    __int128 value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

std::string wholeNumberText(__int128 value) {
    if (value == 0) return "0";
    bool negative = value < 0;
    if (negative) value = -value;
    std::string text;
    while (value > 0) {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    }
    return negative ? "-" + text : text;
}

}  // namespace

std::string TrimToByteLen(std::string_view text, int32_t limit) {
    if (vb::gbk::byteLength(text) <= limit) return std::string(text);
    std::string cut = vb::gbk::byteLeft(text, limit);
    // Each UTF-16 unit counts as two bytes here: with a limit of 10, a cut of ten ASCII letters
    // (20) gets the dots and one of five double-byte characters (10) does not. The dots come on
    // top of the limit.
    if (static_cast<int64_t>(utf16Length(cut)) * 2 > limit) cut += "...";
    return cut;
}

std::string GetLocalIP() { return sys::localIPv4Address(); }

std::string GetLocalHostName() { return vb::UCase(sys::computerName("")); }

automation::Variant GetNextNumber(std::string_view numberText, int32_t step) {
    const size_t width = vb::utf8::length(numberText);
    if (width < 2) automation::raise(automation::err::InvalidCall, "GetNextNumber");
    const __int128 number = readWholeNumber(numberText);
    // The highest start that leaves room for 99 numbers: for width 4 it is 9901, and step 99 then
    // gives 9999. A width over 28 raises Overflow here.
    const __int128 ceiling = readWholeNumber(std::string(width - 2, '9') + "01");
    if (number > ceiling) return std::string();
    // Step 1 gives the number itself; "0098" with step 3 is 98 + 3 - 1 = 100, padded to "0100".
    std::string next = wholeNumberText(number + step - 1);
    if (next.size() < width) next.insert(0, width - next.size(), '0');
    return next.substr(next.size() - width);
}

automation::Variant GetMCFieldValue(const std::string& sql, const std::string& field) {
    auto recordset = ExecMCQuery(sql);
    // Stays an empty text when there is no open recordset or no row.
    automation::Variant answer = std::string();
    if (recordset && recordset->state() != 0) {
        if (!recordset->eof()) answer = recordset->value(field);
        recordset->close();
    }
    return answer;
}

std::shared_ptr<ado::Recordset> ExecMCQuery(const std::string& sql) {
    automation::ObjectPtr tier = automation::CreateObject("QelMCardManage.MCMaintain");
    automation::Variant result = tier->call("ExecQuery", sql);
    // An object of another type becomes a null pointer, which GetMCFieldValue checks for.
    return std::dynamic_pointer_cast<ado::Recordset>(result.toObject());
}

}  // namespace QelMCardManage
