/*
 * Offers text helpers to C++ and late-bound callers through one shared object: lengths and cuts
 * counted in GBK bytes, a replacement for blank values, and filling numbered placeholders. The
 * byte functions pass straight on to vb::gbk. Both formatText overloads end in substitute(), which
 * is given a count and a function that yields the text for a zero-based index.
 */
#include "lumo/StringTools.h"

#include "automation/Error.h"
#include "automation/SafeArray.h"
#include "lumo/Vector.h"
#include "vb/Gbk.h"

namespace lumo {

using automation::Variant;

namespace {

// Replaces %1..%n; a longer number that is no value's index falls back to
// its longest leading part that is one ("%10" with one value is value 1 and "0").
template <class TextAt>
std::string substitute(std::string_view t, size_t n, TextAt textAt) {
    std::string out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        // A percent sign with no digit after it is ordinary text, also at the very end of the
        // template.
        if (t[i] != '%' || i + 1 >= t.size() || t[i + 1] < '0' || t[i + 1] > '9') {
            out += t[i];
            continue;
        }
        // At most nine digits are taken, so the number cannot overflow size_t.
        size_t j = i + 1;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9' && j - i <= 9) ++j;
        size_t used = 0, index = 0;
        size_t value = 0;
        // Each longer prefix that is a valid index replaces the shorter one. With 3 values, "%12"
        // matches at 1 but not at 12, so value 1 is inserted and "2" follows as text.
        for (size_t k = i + 1; k < j; ++k) {
            value = value * 10 + static_cast<size_t>(t[k] - '0');
            if (value >= 1 && value <= n) used = k - i, index = value;
        }
        // Only the percent sign is copied here; the digits follow in the next rounds as plain
        // text, so "%4" with 3 values stays "%4".
        if (used == 0) {
            out += t[i];
            continue;
        }
        out += textAt(index - 1);
        // Together with the loop's own step this passes the percent sign and the digits used.
        // Inserted text is not scanned again, so a "%1" inside a value stays as it is.
        i += used;
    }
    return out;
}

}  // namespace

std::shared_ptr<StringTools> StringTools::instance() {
    static const std::shared_ptr<StringTools> tools = std::make_shared<StringTools>();
    return tools;
}

int32_t StringTools::byteLen(std::string_view text) const { return vb::gbk::byteLength(text); }

std::string StringTools::byteLeft(std::string_view text, int32_t bytes) const { return vb::gbk::byteLeft(text, bytes); }

std::string StringTools::byteMid(std::string_view text, int32_t start, std::optional<int32_t> length) const {
    return vb::gbk::byteMid(text, start, length);
}

Variant StringTools::valueOr(const Variant& value, const Variant& fallback) const {
    Variant v = value;
    // An object is judged by its default value, and that value is also what is returned, not the
    // object.
    if (v.isObject() && !v.isNothing()) {
        try {
            v = value.value();
        } catch (const automation::AutomationError&) {
            return value;  // an object without a default value is a value of its own
        }
    }
    // Empty, Null, a missing argument and empty text count as no value; the number 0 does not and
    // is returned.
    if (v.isEmptyOrNull() || v.isMissing() || (v.isString() && v.str().empty()))
        return fallback.isMissing() ? Variant() : fallback;
    return v;
}

// The values may be an array, a Vector or one single value. An object of another class counts as a
// single value, used for %1.
std::string StringTools::formatText(std::string_view templateText, const Variant& values) const {
    Variant v = values;
    if (v.isArray()) {
        const auto& items = v.arr()->data();
        return substitute(templateText, items.size(), [&](size_t i) { return items[i].textOrEmpty(); });
    }
    if (v.isObject() && !v.isNothing()) {
        if (auto vector = std::dynamic_pointer_cast<Vector>(v.obj())) {
            const auto& items = vector->items();
            return substitute(templateText, items.size(), [&](size_t i) { return items[i].textOrEmpty(); });
        }
    }
    // Without values the template is returned with its placeholders untouched.
    if (v.isMissing()) return std::string(templateText);
    return substitute(templateText, 1, [&](size_t) { return v.textOrEmpty(); });
}

std::string StringTools::formatText(std::string_view templateText, const std::vector<std::string>& values) const {
    return substitute(templateText, values.size(), [&](size_t i) { return values[i]; });
}

const automation::ClassInfo& StringTools::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<StringTools>("StringTools", [](auto& c) {
        c.method("ByteLen", &StringTools::byteLen);
        c.method("ByteLeft", &StringTools::byteLeft);
        c.method("ByteMid", &StringTools::byteMid);
        c.method("ValueOr", &StringTools::valueOrMember);
        c.method("FormatText", &StringTools::formatTextMember);
        c.property("Settings", &StringTools::settingsMember);
    });
    return info;
}

}  // namespace lumo
