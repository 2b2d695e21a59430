/*
 * Registers the module's two creatable classes under their ProgIDs and declares which boxes of two
 * forms hold passwords.
 */
#include "QelMCBaseData/Registration.h"

#include "QelMCBaseData/Application.h"
#include "QelMCBaseData/BaseDetail.h"
#include "automation/Registry.h"
#include "ui/PasswordBoxes.h"

namespace QelMCBaseData {

void registerClasses() {
    auto& registry = automation::Registry::instance();
    // ShowItemLookup creates this class by its first name, so the two texts must stay the same.
    registry.addClass<Application>("QelMCBaseData.Application", {"ZarMCBaseData.Application"});
    registry.addClass<BaseDetail>("QelMCBaseData.BaseDetail");
    ui::declarePasswordBoxes("frmMCEdit", {"txtPwd", "txtConfirmPsw"});
    ui::declarePasswordBoxes("frmBatchMakeCard", {"txtPwd"});
}

}  // namespace QelMCBaseData
