/*
 * Registers the Application class under its two program names and declares txtPWD of dlgPWD as a
 * password box.
 */
#include "QelCardManage/Registration.h"

#include "QelCardManage/Application.h"
#include "automation/Registry.h"
#include "ui/PasswordBoxes.h"

namespace QelCardManage {

void registerClasses() {
    automation::Registry::instance().addClass<Application>("QelCardManage.Application", {"ZarCardManage.Application"});
    ui::declarePasswordBoxes("dlgPWD", {"txtPWD"});
}

}  // namespace QelCardManage
