#pragma once
// Registers ZarVBF's creatable classes under their programmatic identifiers:
// "ZarVBF.XWF", "ZarVBF.ReturnCollection", "ZarVBF.Relevancy" and
// "ZarVBF.ParentWindow". OvpSystems and OvpSystem are handed out by XWF and
// cannot be created by clients. Calling it again changes nothing.
#include "automation/Registry.h"

namespace ZarVBF {

void registerClasses(automation::Registry& registry = automation::Registry::instance());

}  // namespace ZarVBF
