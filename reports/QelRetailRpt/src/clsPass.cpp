/*
 * Publishes the relay's nine procedures by name to automation callers; each bound method does
 * nothing but raise an event, and the table is built on the first call and then shared by all
 * instances.
 */
#include "clsPass.h"

namespace QelRetailRpt {

const automation::ClassInfo& clsPass::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<clsPass>("clsPass", [](auto& c) {
        c.method("SetBarMaxValue", &clsPass::setBarMaxValue);
        c.method("SetBarMinValue", &clsPass::setBarMinValue);
        c.method("SetBarValue", &clsPass::setBarValue);
        c.method("SetMsg", &clsPass::setMsg);
        c.method("SetBarValueWithMax", &clsPass::setBarValueWithMax);
        c.method("Unload", &clsPass::unload);
        c.method("SetActive", &clsPass::setActive);
        c.method("HideProgBar", &clsPass::hideProgBar);
        c.method("ShowProgBar", &clsPass::showProgBar);
    });
    return info;
}

}  // namespace QelRetailRpt
