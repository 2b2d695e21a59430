/*
 * Checks a point-of-sale setting before it is accepted and gives a translated reason when it is
 * refused. The key decides the rule: shift times must pass isShiftTime and switches must be 0 or
 * 1. Any other key passes unchecked.
 */
#include "host/PosSettingValues.h"

#include "host/Language.h"
#include "sqldb/Text.h"

namespace host {

namespace {

// The settings that hold a shift's start or end.
constexpr const char* kShiftTimeKeys[] = {"pos_m_starttime", "pos_m_endtime", "pos_a_starttime", "pos_a_endtime",
                                          "pos_n_starttime", "pos_n_endtime", "pos_r_starttime", "pos_r_endtime"};

// The switches: 1 on, 0 off, as the shift window's boxes show them.
constexpr const char* kSwitchKeys[] = {"shift_ctrl", "shift_date"};

bool digitUpTo(char c, char highest) { return c >= '0' && c <= highest; }

}  // namespace

bool isShiftTime(std::string_view v) {
    // The length is tested first, so the fixed positions below exist. The ninth character is the
    // day: "08:00:001" is 08:00:00 on day 1.
    if (v.size() != 9 || v[2] != ':' || v[5] != ':') return false;
    // After a leading 2 the second digit stops at 3, so "23" passes and "24" fails.
    const bool hour = v[0] == '2' ? digitUpTo(v[1], '3') : digitUpTo(v[0], '1') && digitUpTo(v[1], '9');
    return hour && digitUpTo(v[3], '5') && digitUpTo(v[4], '9') && digitUpTo(v[6], '5') && digitUpTo(v[7], '9') &&
           (v[8] == '1' || v[8] == '2');
}

// Nothing returned means the value is acceptable. Keys match without regard to case, an empty
// value is refused for both kinds, and field only names the setting in the message.
std::optional<std::string> posSettingRefusal(std::string_view key, std::string_view value, std::string_view field) {
    for (const char* shiftTime : kShiftTimeKeys)
        if (sqldb::equalsIgnoreCase(shiftTime, key) && !isShiftTime(value))
            return translate("【{}】“{}”不是有效的班次时间：要写成 时:分:秒 加上第几天（1 或 2），如 08:00:001。",
                             {std::string(field), std::string(value)});
    for (const char* onOff : kSwitchKeys)
        if (sqldb::equalsIgnoreCase(onOff, key) && value != "0" && value != "1")
            return translate("【{}】“{}”不是有效的值：只能是1（是）或0（否）。",
                             {std::string(field), std::string(value)});
    return std::nullopt;
}

}  // namespace host
