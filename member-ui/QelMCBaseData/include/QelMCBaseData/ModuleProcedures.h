#pragma once
// The service procedures that the member windows share: the pickers, the
// rights check and the operation log of this library, the login's
// properties and a time-of-day text. They reach the host's services of the
// running login (data-source global, object factory, shared properties).
//
//   if (!QelMCBaseData::CheckAccess(3819, 50, 2, "ZarMCBaseDate.frmMCType")) return;
//   QelMCBaseData::WriteOperationLog("MCM0004", 5, "将会员卡升级到金卡");
//   auto picked = QelMCBaseData::ShowItemLookup(51, "", "");   // the card-type picker, or no object
//
// Errors: ShowItemLookup passes every error on; CheckAccess shows its own
// failure in the common error dialog and answers False; WriteOperationLog
// answers False and shows nothing.
#include <cstdint>
#include <string>

#include "automation/Variant.h"

namespace QelMCBaseData {

// The rights group of the member-card windows.
constexpr int32_t RightsGroup = 3819;

// The host's pickers by item class: 1, 2, 3, 4, 5, 8, 10 items of the class,
// 31 goods categories, 23, 34, 611, 616 auxiliary data, 50 member cards and
// 51 card types (the system's own pickers). Any other class: no object.
automation::ObjectPtr ShowItemLookup(int32_t itemClass, const std::string& searchText, const std::string& filter,
                                     const std::string& cardSearchText = {});
bool CheckAccess(int32_t objectGroup, int32_t objectId, int32_t desiredAccess, const std::string& source);
// Machine name and address default to the login's when either is empty.
bool WriteOperationLog(const std::string& functionId, int16_t logType, const std::string& text,
                       const std::string& machineName = {}, const std::string& ipAddress = {});
// " h:m:s" of the clock's time, without leading zeros.
std::string GetTimeText();
std::string GetPropsString();
automation::Variant GetSharePropsValue(const std::string& name, const automation::Variant& unused = {});

}  // namespace QelMCBaseData
