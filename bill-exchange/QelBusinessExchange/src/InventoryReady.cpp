/*
 * Reads two settings from t_systemprofile as numbers and stops at the first that is not above
 * zero, telling the user which step is outstanding.
 */
#include "InventoryReady.h"

#include "modPublic.h"
#include "ui/Dialogs.h"
#include "ui/Types.h"
#include "vb/Numbers.h"

namespace QelBusinessExchange {

bool inventoryReady() {
    auto number = [](const char* filter) {
        // Val gives 0 for text that does not start with a number, so such a value fails the
        // checks.
        return vb::Val(GetFieldValue("t_systemprofile", "FValue", filter, automation::Variant("")).textOrEmpty());
    };
    if (number("FCategory='IC' And FKey='CurrentYear'") <= 0) {
        ui::MsgBox("启用期间未设置，请到系统参数—业务参数中设置启用期间！", ui::vbInformation, kMessageTitle);
        return false;
    }
    if (number("FCategory='IC'   AND FKey='ICClosed'") <= 0) {
        ui::MsgBox("业务系统未完成初始化，请到初始化—业务初始化中启用业务系统！", ui::vbInformation, kMessageTitle);
        return false;
    }
    return true;
}

}  // namespace QelBusinessExchange
