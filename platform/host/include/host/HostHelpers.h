#pragma once
// Small host services.
//
// "ZarCHMResTool.ClsCHMHelp": ShowHELP(HelpFile, Topic) records the topic
//     asked for (the host has no help viewer); answers True.
// "QelMSystem.System": the inventory system's switches, kept in
//     t_SystemProfile: ISStarted(Props) (IC ICClosed is 1), SetStarted(Value,
//     Props), ISDisCivilExportSale(Props) (IC DisCivilExportSale is 1),
//     ISTimeOutDB(Props) and SetTimeOutDB(Value, Props) (IC TimeOutDB),
//     IniBtns(Props) -> a Lumo vector of the inventory toolbar buttons
//     (t_HostToolbarButton in FIndex order), each a dictionary of "FFPicture",
//     "FSPicture", "FToolTip" (texts), "FISBtn", "FLeft", "FTop", "FOpt".
// "QelBasqGLItem.ItemInfo": GetItemMaxLevel(Props, ItemClass) -> the
//     deepest level of the class's category tree (0 when it has none).
// (The skin control "Vyx_ISIC.Chameleon" is a control: hostui registers it.)
#include <string>
#include <vector>

#include "automation/ClassInfo.h"

namespace host {

class HelpViewer : public automation::Object {
public:
    bool showHelp(const std::string& helpFile, const automation::Variant& topic);
    const automation::ClassInfo& classInfo() const override;
};

class SystemService : public automation::Object {
public:
    bool isStarted(const std::string& props);
    bool setStarted(const automation::Variant& value, const std::string& props);
    bool isDisCivilExportSale(const std::string& props);
    bool isTimeOutDB(const std::string& props);
    void setTimeOutDB(bool value, const std::string& props);
    automation::ObjectPtr iniBtns(const std::string& props);
    const automation::ClassInfo& classInfo() const override;
};

class ItemInfo : public automation::Object {
public:
    int32_t getItemMaxLevel(const std::string& props, int32_t itemClass);
    const automation::ClassInfo& classInfo() const override;
};

void registerHostHelpers();

}  // namespace host
