/*
 * Cuts the birth date out of an ID number and accepts it only if it is a real calendar day from
 * 1900 up to the given today.
 */
#include "IdNumberBirthDate.h"

#include "vb/DateTime.h"

namespace QelMCBaseData {

namespace {

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysIn(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table unchecked, so the caller must reject months outside 1 to 12
    // before it calls this.
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

}  // namespace

IdBirthDate birthDateOfIdNumber(const std::string& id, const automation::Date& today) {
    IdBirthDate answer;
    if (id.size() != 15 && id.size() != 18) return answer;
    answer.checked = true;
    const bool old = id.size() == 15;
    std::string digits = id.substr(6, old ? 6 : 8);
    for (char c : digits)
        if (c < '0' || c > '9') return answer;
    // A 15-character number has a two-digit year: 850230 becomes 19850230, which is then refused
    // because February 1985 has 28 days.
    if (old) digits = "19" + digits;
    int y = std::stoi(digits.substr(0, 4)), m = std::stoi(digits.substr(4, 2)), d = std::stoi(digits.substr(6, 2));
    if (y < 1900 || m < 1 || m > 12 || d < 1 || d > daysIn(y, m)) return answer;
    const int ty = vb::Year(today), tm = vb::Month(today), td = vb::Day(today);
    if (y > ty || (y == ty && (m > tm || (m == tm && d > td)))) return answer;
    answer.valid = true;
    answer.date = digits.substr(0, 4) + "-" + digits.substr(4, 2) + "-" + digits.substr(6, 2);
    return answer;
}

}  // namespace QelMCBaseData
