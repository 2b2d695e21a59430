/*
 * Refuses validity dates whose end falls on an earlier day than the start.
 */
#include "CardValidity.h"

#include <cmath>

#include "automation/Convert.h"

namespace QelMCBaseData {

std::optional<std::string> validityRefusal(const std::string& from, const std::string& to) {
    const auto start = automation::parseDate(from), end = automation::parseDate(to);
    // Rounding down drops the time of day, so equal days pass.
    if (!start || !end || std::floor(end->serial) >= std::floor(start->serial)) return std::nullopt;
    return "【有效期到】" + to + "早于【有效期从】" + from + "，会员卡一保存就已过期，请改正有效期！";
}

}  // namespace QelMCBaseData
