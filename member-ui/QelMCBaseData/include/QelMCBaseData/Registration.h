#pragma once
// Registers "QelMCBaseData.Application" (also "ZarMCBaseData.Application")
// and "QelMCBaseData.BaseDetail". Calling it again changes nothing.

namespace QelMCBaseData {

void registerClasses();

}  // namespace QelMCBaseData
