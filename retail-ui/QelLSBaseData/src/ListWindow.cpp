/*
 * Builds the common list window and its variant with the standard buttons. The base constructor
 * prepares the list view and help key, the derived one adds the button captions, and layOut places
 * everything once the controls exist. The selection helpers read the live list view at each call,
 * so no copy of the selection can go stale.
 */
#include "ListWindow.h"

#include "FormProcedures.h"
#include "ui/FormLayout.h"

namespace QelLSBaseData {

ListWindow::ListWindow(std::string className, std::string caption, std::string helpTopic) : Form(std::move(className)) {
    setCaption(caption);
    lvInfo.setFullRowSelect(true);
    lvInfo.setHideSelection(false);
    onKeyDown([topic = std::move(helpTopic)](int& keyCode, int) { ShowContextHelp(keyCode, topic); });
}

bool ListWindow::Load(int32_t vbMod) {
    show(vbMod);
    return true;
}

std::string ListWindow::selectedKey() const { return GetSelectedKey(&lvInfo, ListKeyPrefix); }

// With no row selected this is false. The row's text colour is the only evidence used, so whatever
// fills the list must paint disabled rows in exactly DisabledColour.
bool ListWindow::selectedRowDisabled() const {
    auto* item = lvInfo.selectedItem();
    return item && item->foreColor() == DisabledColour;
}

StandardListWindow::StandardListWindow(std::string className, std::string caption, std::string helpTopic)
    : ListWindow(std::move(className), std::move(caption), std::move(helpTopic)) {
    const std::pair<ui::CommandButton*, const char*> buttons[] = {{&cmdAdd, "新增(&A)"},    {&cmdModify, "修改(&M)"},
                                                                  {&cmdDelete, "删除(&D)"}, {&cmdRefresh, "刷新(&R)"},
                                                                  {&cmdOK, "确定(&O)"},     {&cmdCancel, "取消(&C)"}};
    for (auto [button, text] : buttons) button->setCaption(text);
}

void StandardListWindow::layOut(ui::CommandButton* extra) {
    ui::FormLayout layout;
    layout.fill(lvInfo);
    if (extra) layout.buttons({&cmdAdd, &cmdModify, &cmdDelete, extra, &cmdRefresh, &cmdOK, &cmdCancel});
    else layout.buttons({&cmdAdd, &cmdModify, &cmdDelete, &cmdRefresh, &cmdOK, &cmdCancel});
    layout.applyTo(*this, ListClientWidth, ListClientHeight);
}

}  // namespace QelLSBaseData
