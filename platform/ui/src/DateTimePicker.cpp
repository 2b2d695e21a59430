#include "ui/DateTimePicker.h"

#include <cstdio>

#include "automation/ClassInfo.h"
#include "automation/Convert.h"
#include "vb/Clock.h"

namespace ui {

DateTimePicker::DateTimePicker()
    : Control("DTPicker"), minDate_(automation::makeDate(1601, 1, 1)), maxDate_(automation::makeDate(9999, 12, 31)) {
    value_ = Variant(automation::Date{static_cast<double>(automation::datePart(vb::Clock::instance().now()))});
}

void DateTimePicker::setValue(const Variant& v) {
    Variant nv;
    if (v.isEmptyOrNull()) {
        if (!checkBox_) automation::raise(uierr::InvalidPropertyValue, className(), "Invalid property value");
        nv = Variant::null();
    } else {
        automation::Date d = v.toDate();
        if (d.serial < minDate_.serial || d.serial > maxDate_.serial)
            automation::raise(35775, className(),
                              "A date was specified that does not fall within the MinDate and MaxDate properties");
        nv = Variant(d);
    }
    if (nv.sameAs(value_)) return;
    value_ = nv;
    raise("Change");
}

std::string DateTimePicker::formatDate(automation::Date d, const std::string& p) {
    auto parts = automation::splitDate(d);
    std::string out;
    auto two = [](int n) {
        char b[8];
        std::snprintf(b, sizeof b, "%02d", n);
        return std::string(b);
    };
    size_t i = 0;
    while (i < p.size()) {
        char c = p[i];
        if (c == '\'') {
            size_t j = p.find('\'', i + 1);
            if (j == std::string::npos) j = p.size();
            out += p.substr(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        size_t n = 1;
        while (i + n < p.size() && p[i + n] == c) ++n;
        int h12 = parts.hour % 12 == 0 ? 12 : parts.hour % 12;
        switch (c) {
            case 'y': out += n >= 4 ? std::to_string(parts.year) : two(parts.year % 100); break;
            case 'M': out += n >= 2 ? two(parts.month) : std::to_string(parts.month); break;
            case 'd': out += n >= 2 ? two(parts.day) : std::to_string(parts.day); break;
            case 'H': out += n >= 2 ? two(parts.hour) : std::to_string(parts.hour); break;
            case 'h': out += n >= 2 ? two(h12) : std::to_string(h12); break;
            case 'm': out += n >= 2 ? two(parts.minute) : std::to_string(parts.minute); break;
            case 's': out += n >= 2 ? two(parts.second) : std::to_string(parts.second); break;
            case 't': out += parts.hour < 12 ? (n >= 2 ? "AM" : "A") : (n >= 2 ? "PM" : "P"); break;
            default: out += std::string(n, c);
        }
        i += n;
    }
    return out;
}

std::string DateTimePicker::text() const {
    if (value_.isNull()) return "";
    automation::Date d = value_.toDate();
    switch (format_) {
        case 0: return formatDate(d, "yyyy'年'M'月'd'日'");
        case 2: return formatDate(d, "HH:mm:ss");
        case 3: return formatDate(d, customFormat_.empty() ? "yyyy-MM-dd" : customFormat_);
        default: return formatDate(d, "yyyy-MM-dd");
    }
}

void DateTimePicker::userSetValue(const std::string& value) {
    if (!hasFocus() && !setFocus()) return;
    if (value.empty() && checkBox_) return setValue(Variant::null());
    auto d = automation::parseDate(value);
    if (!d) automation::raise(uierr::InvalidProcedureCall, className(), "\"" + value + "\" is no date");
    setValue(Variant(*d));
}

const automation::ClassInfo& DateTimePicker::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("DTPicker");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<DateTimePicker> c(i);
        c.property("Value", &DateTimePicker::value, &DateTimePicker::setValue).asDefault();
        c.property("MinDate", &DateTimePicker::minDate, &DateTimePicker::setMinDate);
        c.property("MaxDate", &DateTimePicker::maxDate, &DateTimePicker::setMaxDate);
        c.property("Format", &DateTimePicker::format, &DateTimePicker::setFormat);
        c.property("CustomFormat", &DateTimePicker::customFormat, &DateTimePicker::setCustomFormat);
        c.property("CheckBox", &DateTimePicker::checkBox, &DateTimePicker::setCheckBox);
        c.property("Text", &DateTimePicker::text);
        return i;
    }();
    return info;
}

const ScriptVerbs& DateTimePicker::scriptVerbs() const {
    static const ScriptVerbs verbs(
        {
            verbFor<DateTimePicker>("set", "<date>", "输入日期（2024-01-31）",
                                    [](DateTimePicker& c, VerbArgs a) { c.userSetValue(a[0]); }),
        },
        &Control::scriptVerbs());
    return verbs;
}

}  // namespace ui
