/*
 * Builds two complete forms in their constructors, so that a test has only to make one and show
 * it. The controls are reference members initialised through add, and members are initialised
 * before the constructor body runs, so the body sets up controls that already exist. KindsForm
 * carries fixed content and reacts only to Cancel. LoggedForm's handlers write lines to log as
 * they are called, so two runs can be compared line by line, order included.
 */
#pragma once
// Forms of the window tests: one with a control of each kind (Chinese
// captions, a frame, tab pages, hidden controls) and one whose events are
// logged so that a window's run and a script's run can be compared.
#include <string>
#include <vector>

#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/CommandButton.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/Label.h"
#include "ui/LedgerGrid.h"
#include "ui/ListBox.h"
#include "ui/OptionButton.h"
#include "ui/PictureBox.h"
#include "ui/SSTab.h"
#include "ui/SpreadGrid.h"
#include "ui/TextBox.h"
#include "ui/Timer.h"

namespace uiqttest {

// Every kind the shop's forms use, placed in twips as a designer would.
class KindsForm : public ui::Form {
public:
    KindsForm() : Form("KindsForm") {
        setCaption("会员卡资料");
        setClientArea(8880, 6750);
        lblName.setCaption("会员姓名(&N):");
        lblName.move(120, 120, 1200, 255);
        txtName.move(1400, 90, 2400, 315);
        txtName.setText("张三");
        chkVip.setCaption("贵宾卡");
        chkVip.move(4000, 90, 1500, 315);
        chkVip.setValue(ui::vbChecked);
        cboType.move(5600, 90, 2000, 315);
        cboType.setStyle(2);
        cboType.addItem("储值卡");
        cboType.addItem("积分卡");
        cboType.setListIndex(1);
        fraMore.setCaption("其他");
        fraMore.move(120, 600, 4200, 1500);
        optMale.setCaption("男");
        // Places inside a container count from its corner: 240, 300 in a frame at 120, 600 is 360,
        // 900 on the form.
        optMale.setContainer(&fraMore);
        optMale.move(240, 300, 900, 315);
        optMale.setValue(true);
        optFemale.setCaption("女");
        optFemale.setContainer(&fraMore);
        optFemale.move(1300, 300, 900, 315);
        lblHidden.setCaption("看不见");
        lblHidden.setContainer(&fraMore);
        lblHidden.move(240, 800, 1200, 255);
        // Hidden by its own flag while the frame around it stays visible.
        lblHidden.setVisible(false);
        lstCards.move(4500, 600, 3000, 1500);
        lstCards.addItem("00001 张三");
        lstCards.addItem("00002 李四");
        tabPages.move(120, 2300, 8000, 2400);
        tabPages.setTabs(2);
        tabPages.setTabCaption(0, "基本资料");
        tabPages.setTabCaption(1, "积分");
        lblPage0.setCaption("第一页的说明");
        // The second argument is the page, counted from 0 as in setTabCaption. Both labels stand
        // at 240, 600, so only the page keeps them apart.
        lblPage0.setContainer(&tabPages, 0);
        lblPage0.move(240, 600, 2400, 255);
        lblPage1.setCaption("第二页的说明");
        lblPage1.setContainer(&tabPages, 1);
        lblPage1.move(240, 600, 2400, 255);
        grdRows.move(120, 4900, 8000, 1200);
        // The size is set before the cells are filled. setText takes the column before the row:
        // (2, 0) is the title 姓名 and (2, 1) the value 张三 under it. Rows 2 and 3 stay empty.
        grdRows.setMaxCols(2);
        grdRows.setMaxRows(3);
        grdRows.setText(1, 0, automation::Variant(std::string("卡号")));
        grdRows.setText(2, 0, automation::Variant(std::string("姓名")));
        grdRows.setText(1, 1, automation::Variant(std::string("00001")));
        grdRows.setText(2, 1, automation::Variant(std::string("张三")));
        cmdOK.setCaption("确定(&O)");
        cmdOK.setDefault(true);
        cmdOK.move(5800, 6300, 1200, 375);
        cmdCancel.setCaption("取消(&C)");
        cmdCancel.setCancel(true);
        cmdCancel.move(7200, 6300, 1200, 375);
        // cmdOK has no handler, so of the two buttons only this one closes the form.
        cmdCancel.onClick([this] { unload(); });
    }
    ui::Label& lblName = add<ui::Label>("lblName");
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    ui::CheckBox& chkVip = add<ui::CheckBox>("chkVip");
    ui::ComboBox& cboType = add<ui::ComboBox>("cboType");
    ui::Frame& fraMore = add<ui::Frame>("fraMore");
    // The control's name differs from the member's: both buttons are optSex, and a lookup by name
    // needs the index 0 or 1 as well.
    ui::OptionButton& optMale = add<ui::OptionButton>("optSex", 0);
    ui::OptionButton& optFemale = add<ui::OptionButton>("optSex", 1);
    ui::Label& lblHidden = add<ui::Label>("lblHidden");
    ui::ListBox& lstCards = add<ui::ListBox>("lstCards");
    ui::SSTab& tabPages = add<ui::SSTab>("tabPages");
    ui::Label& lblPage0 = add<ui::Label>("lblPage", 0);
    ui::Label& lblPage1 = add<ui::Label>("lblPage", 1);
    ui::SpreadGrid& grdRows = add<ui::SpreadGrid>("grdRows");
    ui::Timer& tmrClock = add<ui::Timer>("tmrClock");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
};

// Logs every event a user's input raises, for comparing runs.
class LoggedForm : public ui::Form {
public:
    LoggedForm() : Form("LoggedForm") {
        setCaption("登记");
        setClientArea(5880, 2550);
        txtName.move(120, 120, 3000, 315);
        txtName.setMaxLength(8);
        txtCode.move(120, 600, 3000, 315);
        chkVip.setCaption("贵宾");
        chkVip.move(3300, 120, 1500, 315);
        cmdSave.setCaption("保存");
        cmdSave.setDefault(true);
        cmdSave.move(3300, 600, 1200, 375);
        // The key is logged before it is refused, so '!' leaves "press 33" with no "name" line
        // after it, while an accepted 'a' leaves "press 97" and then "name a".
        txtName.onKeyPress([this](int& k) {
            log.push_back("press " + std::to_string(k));
            if (k == '!') k = 0;  // form code refuses a character
        });
        txtName.onChange([this] { log.push_back("name " + txtName.text()); });
        // Sets cancel both ways: an empty name keeps the focus in the box and logs "validate
        // refused", any other text lets it go.
        txtName.onValidate([this](bool& cancel) {
            cancel = txtName.text().empty();
            log.push_back(std::string("validate ") + (cancel ? "refused" : "ok"));
        });
        txtCode.onChange([this] { log.push_back("code " + txtCode.text()); });
        chkVip.onClick([this] { log.push_back("vip " + std::to_string(chkVip.value())); });
        // The texts are logged before the form unloads; name "ab" with code "7" gives "save ab/7".
        cmdSave.onClick([this] {
            log.push_back("save " + txtName.text() + "/" + txtCode.text());
            unload();
        });
    }
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    ui::TextBox& txtCode = add<ui::TextBox>("txtCode");
    ui::CheckBox& chkVip = add<ui::CheckBox>("chkVip");
    ui::CommandButton& cmdSave = add<ui::CommandButton>("cmdSave");
    // Lives in the form, so a test that reads it after the unload must still hold the form object.
    std::vector<std::string> log;
};

}  // namespace uiqttest
