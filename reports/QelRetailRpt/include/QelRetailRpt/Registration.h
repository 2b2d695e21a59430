#pragma once
// Registers "QelRetailRpt.Application", "QelRetailRpt.Bar",
// "QelRetailRpt.IQueryReport" and "QelRetailRpt.IReportFilter". Call once
// at start, after the host's platform and windows (hostui::registerPlatform()).
namespace QelRetailRpt {

void registerClasses();

}  // namespace QelRetailRpt
