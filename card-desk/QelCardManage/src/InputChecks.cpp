#include "QelCardManage/InputChecks.h"

#include "automation/ErrorTrap.h"
#include "host/NoticeGlobal.h"
#include "ui/Control.h"
#include "vb/Strings.h"

namespace QelCardManage {

bool CheckCardNo(const automation::Variant& cardNumber, ui::Control* control, bool show) {
    std::string text;
    try {
        text = vb::Trim(cardNumber.textOrEmpty());
    } catch (...) {
        // A number that cannot be read is refused by its cause: shown, or
        // left in Err for a caller that asked quietly.
        const automation::ErrorState error = automation::TrapError();
        if (show)
            host::NoticeGlobal::instance()->showError(automation::Variant(error.description), automation::Variant());
        return false;
    }
    const int32_t length = vb::Len(text);
    if (length >= 1 && length <= 20) return true;
    if (show) {
        try {
            host::NoticeGlobal::instance()->showNotice(length > 20 ? "卡号必须小于20位！" : "卡号不能为空！");
            if (control) control->setFocus();
        } catch (...) {
            automation::DropError(automation::Dropped::Look);  // the notice or the focus; the number is refused
        }
    }
    return false;
}

bool IsAllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace QelCardManage
