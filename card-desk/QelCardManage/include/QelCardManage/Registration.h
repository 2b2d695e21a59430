#pragma once
// Registers "QelCardManage.Application" (also "ZarCardManage.Application").
// Call it at start, after the member tiers (QelMCardManage,
// QelMMCBaseData) and the member-card windows (QelMCBaseData) it opens
// pickers of. Calling it again changes nothing.

namespace QelCardManage {

void registerClasses();

}  // namespace QelCardManage
