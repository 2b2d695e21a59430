#pragma once
// Registers the member runner "QelVipRpt.Application" and the member
// reports' classes and filter forms (10901 to 10906). Call once at start,
// after the host's platform and windows (hostui::registerPlatform()) and the retail
// report framework (QelRetailRpt::registerClasses()).
namespace QelVipRpt {

void registerClasses();

}  // namespace QelVipRpt
