/*
 * Provides small helpers for text, nulls, folder paths, two-part strings and password blocks, and
 * publishes the whole class to late-bound callers. The constructor fills the folder paths once,
 * each ended by a backslash through getFullPathName. The text helpers keep no state and work on
 * their arguments alone; makeComString and getComString are a pair that must agree on one field
 * width. classInfo maps the published names to the methods, among them the form, grid and process
 * methods defined in the library's other sources.
 */
#include "ZarFunction/J8Funs.h"

#include "ZarGlobal/CDataSource.h"
#include "ZarGlobal/ClsGlobal.h"
#include "automation/ErrorTrap.h"
#include "automation/SafeArray.h"
#include "system/ComputerName.h"
#include "system/WindowsPaths.h"
#include "vb/Gbk.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"
#include "vb/Utf8.h"

namespace ZarFunction {

using automation::Variant;

J8Funs::J8Funs() {
    dataSource_ = ZarGlobal::ClsGlobal().monitor();
    try {
        winPath_ = getFullPathName(sys::specialFolder(0));
        winSysPath_ = getFullPathName(sys::specialFolder(1));
        // Built from winSysPath_, which already ends in a backslash, so this line must follow the
        // one above.
        appSystemPath_ = winSysPath_ + "System\\";
    } catch (const automation::AutomationError&) {
        // The system's folders cannot be told: the paths keep their defaults.
        automation::DropError(automation::Dropped::Probe);
    }
}

// Counts up the number at the end of a text and leaves the part before it alone: "A9" splits into
// "A" and 9 and gives "A10". A text with no numeric tail gets "1" appended. The argument is only
// read; the new text is the return value.
std::string J8Funs::addStrNum(std::string& str) {
    if (str.empty()) return "1";
    // The longest tail that still reads as a number, grown one character at
    // a time.
    const int32_t length = vb::Len(str);
    int32_t tail = 0;
    while (tail < length && vb::IsNumeric(Variant(vb::Right(str, tail + 1)))) ++tail;
    if (tail == 0) return str + "1";
    double value = Variant(vb::Right(str, tail)).toDouble() + 1;
    return vb::Left(str, length - tail) + Variant(value).toString();
}

// True for Null and for a string that is empty or made only of spaces. A value of another type,
// such as the number 0, is not null here.
bool J8Funs::isNull(const Variant& v) {
    if (v.isNull()) return true;
    if (!v.isString()) return false;
    return v.toString().find_first_not_of(' ') == std::string::npos;
}

// A value that isNull accepts is replaced by d, or by an empty string when d was left out; other
// values come back unchanged.
Variant J8Funs::cNulls(const Variant& v, const Variant& d) {
    if (isNull(v)) return d.isMissing() ? Variant(std::string()) : d;
    return v;
}

std::string J8Funs::getString(const std::string& str, std::optional<int16_t> place, std::optional<std::string> sep) {
    const int16_t wanted = place.value_or(1);
    const std::string separator = sep.value_or("|");
    // Places count from 1. An empty separator would be found at position 0 each time and the text
    // would never get shorter.
    if (wanted < 1 || separator.empty()) return {};
    // The added separator ends the last field too, so the loop needs no special case: "a|b"
    // becomes "a|b|", place 2 gives "b", and place 3 finds no separator and gives an empty string.
    std::string rest = str + separator;
    std::string field;
    for (int16_t i = 0; i < wanted; ++i) {
        size_t at = rest.find(separator);
        if (at == std::string::npos) return {};
        field = rest.substr(0, at);
        rest.erase(0, at + separator.size());
    }
    return field;
}

namespace {
constexpr int32_t kComFieldChars = 100;
}

std::string J8Funs::makeComString(const std::string& first, const std::string& last) {
    std::string head = vb::Left(first, kComFieldChars);
    // Left has cut the head to 100 characters at most, so the padding count cannot go below zero.
    // The second part therefore starts at character 101.
    head += std::string(static_cast<size_t>(kComFieldChars - vb::Len(head)), ' ');
    return head + last;
}

// Takes back the second part stored by makeComString; a text of 100 characters or fewer has none.
std::string J8Funs::getComString(const std::string& comString) {
    if (vb::Len(comString) <= kComFieldChars) return {};
    return vb::Mid(comString, kComFieldChars + 1);
}

std::string J8Funs::getFullPathName(const std::string& path) {
    if (!path.empty() && path.back() == '\\') return path;
    return path + "\\";
}

// A character that takes two bytes in GBK makes the byte count exceed the character count: "A中"
// has 3 bytes but 2 characters. Other two-byte characters, such as full-width punctuation, count
// as well.
bool J8Funs::isIncludeChinese(const std::string& text) {
    return vb::gbk::byteLength(text) != static_cast<int32_t>(vb::utf8::length(text));
}

std::string J8Funs::getLocalComputerName() {
    // The system call fills a buffer of 16 characters, the last its end mark.
    return vb::Left(sys::computerName(""), 15);
}

// Answers a Byte array with indexes 1 to 64, or an empty string when the user is over 32 or the
// password over 64 GBK bytes.
Variant J8Funs::generatePwd(const std::string& user, const std::string& password, std::optional<int16_t> userNumber) {
    int32_t number = userNumber.value_or(DefaultPasswordUser);
    uint8_t even = 0, odd = 0;
    // Deals the low 16 bits out in turn, even positions to one byte and odd ones to the other: 5
    // (binary 101) gives even = 3 and odd = 0.
    for (int step = 0; step < 16; ++step) {
        uint8_t bit = static_cast<uint8_t>(number & 1);
        if (step % 2 == 0) even |= static_cast<uint8_t>(bit << (step / 2));
        else odd |= static_cast<uint8_t>(bit << (step / 2));
        number /= 2;
    }
    const std::string userBytes = vb::gbk::toGbk(user);
    const std::string passwordBytes = vb::gbk::toGbk(password);
    // The limits are those of the fixed blocks below, so this check must come before the copies.
    if (userBytes.size() > 32 || passwordBytes.size() > 64) return Variant(std::string());
    // Zero-filled, so a shorter name or password is padded with zero bytes.
    uint8_t userBlock[32] = {};
    uint8_t passwordBlock[64] = {};
    std::copy(userBytes.begin(), userBytes.end(), userBlock);
    std::copy(passwordBytes.begin(), passwordBytes.end(), passwordBlock);
    auto result = automation::SafeArray::create(automation::VarType::Byte, {{1, 64}});
    for (int k = 0; k < 64; ++k) {
        const int d = k / 2;  // the user-block byte this pair is made of
        // Even k walks the user block forwards, odd k walks it backwards with the bits inverted: k
        // = 0 takes byte 0, k = 1 byte 31, k = 63 byte 0 again.
        uint8_t interleaved = k % 2 == 0 ? userBlock[d] : static_cast<uint8_t>(~userBlock[31 - d]);
        result->at(k + 1) = Variant(static_cast<uint8_t>(interleaved ^ passwordBlock[k] ^ even ^ odd));
    }
    return Variant(result);
}

const automation::ClassInfo& J8Funs::classInfo() const {
    // Built on the first call and shared by all instances. Late-bound callers use the quoted
    // names, so changing one breaks them even if the method stays.
    static const automation::ClassInfo info = automation::ClassInfo::build<J8Funs>("J8Funs", [](auto& c) {
        c.method("AddStrNum", &J8Funs::addStrNum);
        c.method("CenterForm", &J8Funs::centerForm);
        c.method("CNulls", &J8Funs::cNulls);
        c.method("ExecCmd", &J8Funs::execCmd);
        c.method("GeneratePwd", &J8Funs::generatePwd);
        c.method("GetComString", &J8Funs::getComString);
        c.method("GetFOperate", &J8Funs::getFOperate);
        c.method("GetFOperateNew", &J8Funs::getFOperateNew);
        c.method("GetFullPathName", &J8Funs::getFullPathName);
        c.method("GetICBillNo", &J8Funs::getICBillNo);
        c.method("GetICMaxNum", &J8Funs::getICMaxNum);
        c.method("GetLocalComputerName", &J8Funs::getLocalComputerName);
        c.method("GetStockNumberByID", &J8Funs::getStockNumberByID);
        c.method("GetString", &J8Funs::getString);
        c.method("ISIncludeChinese", &J8Funs::isIncludeChinese);
        c.raw("IsNull", 1, 1, [](J8Funs&, std::span<Variant> a) { return Variant(isNull(a[0])); });
        c.method("MakeComString", &J8Funs::makeComString);
        c.method("MergeRowData", &J8Funs::mergeRowData);
        c.method("MergeRowDataV5", &J8Funs::mergeRowDataV5);
        c.method("OpenAccessDSN", &J8Funs::openAccessDSN);
        c.method("PeriodFromDate", &J8Funs::periodFromDate);
        c.method("SetToolBarLable", &J8Funs::setToolBarLable);
        c.method("SetWindowOnTop", &J8Funs::setWindowOnTop);
        c.property("AppSystemPath", &J8Funs::appSystemPath);
        c.property("WinPath", &J8Funs::winPath);
        c.property("WinSysPath", &J8Funs::winSysPath);
    });
    return info;
}

}  // namespace ZarFunction
