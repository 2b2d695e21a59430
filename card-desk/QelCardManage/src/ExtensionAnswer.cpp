/*
 * Sorts the clerk's typed number of extension days into one of the answer kinds and gives the
 * message for a refused one.
 */
#include "ExtensionAnswer.h"

#include "QelCardManage/InputChecks.h"
#include "vb/Strings.h"

namespace QelCardManage {

std::string ExtensionAnswer::message() const {
    switch (kind) {
        case OutOfRange:
        case TooLong: return "延期天数必须是大于0的整数,且小于36500天 ";
        case NotDigits: return "延期天数必须是大于0的整数,且小于36500天！ ";
        default: return {};
    }
}

ExtensionAnswer readExtensionAnswer(const std::string& typed) {
    const std::string text = vb::Trim(typed);
    if (text.empty()) return {ExtensionAnswer::Stop, 0};
    // Length is tested before digits, so "abcdef" is TooLong, not NotDigits. It also keeps
    // std::stoi to five digits, at most 99999, which cannot overflow.
    if (vb::Len(text) >= 6) return {ExtensionAnswer::TooLong, 0};
    if (!IsAllDigits(text)) return {ExtensionAnswer::NotDigits, 0};
    const int32_t days = std::stoi(text);
    if (days < 1 || days >= 36500) return {ExtensionAnswer::OutOfRange, 0};
    return {ExtensionAnswer::Days, days};
}

}  // namespace QelCardManage
