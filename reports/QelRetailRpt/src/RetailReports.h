#pragma once
// Each report class of the library registers itself in the report tables
// (ReportClasses.h); registerClasses() calls these.
#include "QelRetailRpt/ReportClasses.h"

namespace QelRetailRpt {

void registerRpt10601();
void registerRpt10801();
void registerRpt10802();
void registerRpt10803();
void registerRpt10804();
void registerRpt10805();
void registerRpt10808();
void registerRpt10809();
void registerRpt10818();

}  // namespace QelRetailRpt
