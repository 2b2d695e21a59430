#pragma once
// The member-card entry class ("QelMCBaseData.Application", also
// "ZarMCBaseData.Application"): the door into the card-type windows and
// the system's card-type picker, the card and card-type reader by number,
// and the amount scrambler for other components. It keeps nothing between
// calls.
//
//   auto entry = automation::CreateObject("QelMCBaseData.Application");
//   entry->call("ShowBaseData", 51);                        // the card-type list, modeless
//   auto picked = entry->call("ShowFormReturn", 51, false, 2);   // ReturnCollection, or Nothing
//   auto type = entry->call("GetMCBaseDataByNumber", 51, "01");  // record dictionary, or Nothing
//   std::string plain = entry->call("DecryptAmtVIP", stored).toString();
//
// Entities: 50 member cards (ShowBaseData: the list, modeless;
// ShowFormReturn: the card picker), 51 card types (the list; the picker),
// 52 batch card making (ShowBaseData only, modal), 53 the card-type upgrade
// (ShowBaseData only). ShowBaseData raises error 5 for any other number,
// opening nothing; ShowFormReturn answers Nothing. GetMCBaseDataByNumber and ShowFormReturn
// answer Nothing on any error and show nothing; a picker closed without a
// choice answers Nothing too, so ReturnOK is True only with a pick.
#include <cstdint>
#include <string>

#include "automation/ClassInfo.h"

namespace QelMCBaseData {

class Application : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    automation::Variant showBaseData(int32_t itemClass, const automation::Variant& subFunc = {});
    automation::ObjectPtr getMCBaseDataByNumber(int32_t itemClass, const std::string& number);
    automation::ObjectPtr showFormReturn(int32_t itemClass, bool multiSel = false, int16_t viewMode = 0,
                                         int32_t searchMode = 0, const std::string& searchText = {},
                                         const std::string& filter = {});
    std::string decryptAmtVIP(automation::Variant& stored);
    std::string encryptAmtVIP(automation::Variant& amount);
    std::string getVIPStatus(const std::string& cardId, const automation::Variant& filter = {});

private:
    automation::Variant showBaseDataMember(int32_t itemClass, const automation::Variant& subFunc) {
        return showBaseData(itemClass, subFunc);
    }
    automation::ObjectPtr showFormReturnMember(int32_t itemClass, std::optional<bool> multiSel,
                                               std::optional<int16_t> viewMode, std::optional<int32_t> searchMode,
                                               std::optional<std::string> searchText,
                                               std::optional<std::string> filter);
};

}  // namespace QelMCBaseData
