#pragma once
// The common part of the list windows: the list view "lvInfo", the skin
// control, modal showing, F1 to the window's help topic. The windows add
// their own buttons or toolbar; the controller binds them by name.
#include <string>

#include "IBaseDataManage.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/ListView.h"
#include "ui/SkinControl.h"

namespace QelLSBaseData {

class ListWindow : public ui::Form, public IBaseDataManage {
public:
    ListWindow(std::string className, std::string caption, std::string helpTopic);

    automation::Variant CallFunction(const std::string&, std::span<automation::Variant>) override { return {}; }
    bool Load(int32_t vbMod) override;

    // The client area every list window offers at least, in twips.
    static constexpr int ListClientWidth = 9480, ListClientHeight = 6150;

    ui::ListView& lvInfo = add<ui::ListView>("lvInfo");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

protected:
    // The key of the selected row ("" when none) and whether it is drawn red.
    std::string selectedKey() const;
    bool selectedRowDisabled() const;
};

// A list window with the standard buttons.
class StandardListWindow : public ListWindow {
public:
    StandardListWindow(std::string className, std::string caption, std::string helpTopic);

    ui::CommandButton& cmdAdd = add<ui::CommandButton>("cmdAdd");
    ui::CommandButton& cmdModify = add<ui::CommandButton>("cmdModify");
    ui::CommandButton& cmdDelete = add<ui::CommandButton>("cmdDelete");
    ui::CommandButton& cmdRefresh = add<ui::CommandButton>("cmdRefresh");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");

protected:
    // The list takes the window's space and grows with it, the buttons stand
    // in a row at the bottom right; `extra` (a window's own button) after
    // Delete. Each window calls it once its own controls exist.
    void layOut(ui::CommandButton* extra = nullptr);
};

}  // namespace QelLSBaseData
