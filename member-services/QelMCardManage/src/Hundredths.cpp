#include "QelMCardManage/Hundredths.h"

#include <cmath>

#include "automation/Error.h"
#include "host/Language.h"
#include "sqltext/SqlText.h"

namespace QelMCardManage {

std::int64_t hundredthsOf(double value, std::string_view what) {
    const double hundredths = std::round(value * 100);
    // NaN fails the comparison too.
    if (!(std::fabs(hundredths) <= static_cast<double>(kMostHundredths)))
        automation::raise(automation::err::Overflow, "QelMCardManage", boundRefusal(what));
    return static_cast<std::int64_t>(hundredths);
}

std::string boundRefusal(std::string_view what) {
    return host::translate("{}超出可以准确计算的范围（最大 9999999999999.99），未保存！", {host::translate(what)});
}

std::string sqlHundredths(std::string_view expression) {
    return "cast(round((" + std::string(expression) + ") * 100, 0) as bigint)";
}

std::string sqlHundredthsPlus(std::string_view column, std::int64_t hundredths) {
    return sqlHundredthsPlus(column, std::to_string(hundredths));
}

std::string sqlHundredthsPlus(std::string_view column, std::string_view hundredths) {
    return "(" + sqlHundredths("isnull(" + std::string(column) + ",0)") + " + " + std::string(hundredths) + ") / 100.0";
}

std::string sqlPointsBeyondBound() {
    const std::string most = sqltext::SqlHundredths(kMostHundredths);
    return "(abs(isnull(FAccNum,0)) > " + most + " or abs(isnull(FDecNum,0)) > " + most + ")";
}

}  // namespace QelMCardManage
