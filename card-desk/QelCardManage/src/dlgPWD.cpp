/*
 * Asks for a card's old password and a new one typed twice, and keeps the new one once the old has
 * been confirmed. Accepting hides the form instead of unloading it, because the unload handler
 * marks the dialog as cancelled; the form's values therefore stay readable until the caller
 * unloads it.
 */
#include "dlgPWD.h"

#include "QelCardManage/MemberLists.h"
#include "automation/ErrorTrap.h"
#include "host/NoticeGlobal.h"
#include "ui/FormLayout.h"
#include "ui/Keyboard.h"
#include "vb/Strings.h"

namespace QelCardManage {

dlgPWD::dlgPWD() : Form("dlgPWD") {
    setCaption("修改密码");
    // Lets the form see keys before the focused box does; the Return and Escape handling in
    // onKeyUp depends on it.
    setKeyPreview(true);
    const char* labels[] = {"原 密 码", "新 密 码", "密码确认"};
    ui::Label* captions[] = {&lblOld, &lblNew, &lblAgain};
    ui::TextBox* boxes[] = {&txtOld, &txtNew, &txtAgain};
    for (int i = 0; i < 3; ++i) {
        captions[i]->setCaption(labels[i]);
        boxes[i]->setPasswordChar("*");
        boxes[i]->setMaxLength(6);
        boxes[i]->setTabIndex(i);
    }
    cmdOK.setCaption("确定(&O)");
    cmdOK.setTabIndex(3);
    cmdCancel.setCaption("取消(&C)");
    cmdCancel.setTabIndex(4);
    ui::FormLayout()
        .field(lblOld, txtOld, 1800)
        .field(lblNew, txtNew, 1800)
        .field(lblAgain, txtAgain, 1800)
        .buttons({&cmdOK, &cmdCancel})
        .applyTo(*this);
    cmdOK.onClick([this] { accept(); });
    cmdCancel.onClick([this] {
        cancel_ = true;
        pwd_.clear();
        unload();
    });
    onKeyUp([this](int& keyCode, int) {
        if (keyCode == ui::key::Return) {
            ui::SendKeys("{TAB}");
        } else if (keyCode == ui::key::Escape) {
            // Needs no cancel flag of its own, since unload() sets it through the onUnload
            // handler.
            pwd_.clear();
            unload();
        }
    });
    onUnload([this](bool&) { cancel_ = true; });
}

void dlgPWD::notice(ui::TextBox& box, const std::string& text) {
    box.setFocus();
    host::NoticeGlobal::instance()->showNotice(text);
}

void dlgPWD::accept() {
    bool matches = false;
    try {
        matches = CheckCardPassword(ItemID, vb::Trim(txtOld.text()));
    } catch (...) {
        // The check could not be made: say so, hand nothing back, stay open.
        automation::TrapError();
        pwd_.clear();
        host::NoticeGlobal::instance()->showError(automation::Variant(), automation::Variant());
        return;
    }
    if (!matches) return notice(txtOld, "原密码错误！");
    // Compared as typed, without trimming. Two empty boxes pass and hand back an empty password;
    // otherwise the length must be exactly 6, so 12345 is refused for its length before the repeat
    // is looked at.
    const std::string& typed = txtNew.text();
    if (!typed.empty() && vb::Len(typed) != 6) return notice(txtNew, "密码必须为6位！");
    if (typed != txtAgain.text()) return notice(txtAgain, "新密码不一致！");
    pwd_ = typed;
    // The one place that clears the flag, reached only after every check has passed.
    cancel_ = false;
    hide();
}

}  // namespace QelCardManage
