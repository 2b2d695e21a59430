#include "frmStoreCardManage.h"
#include "DeskFormValues.h"
#include "PickerFailure.h"

#include <initializer_list>
#include <utility>

#include "DeskNameList.h"
#include "SaveOutcome.h"
#include "WaitingChanges.h"

#include "MemberCardCodec/AmountScrambler.h"
#include "QelCardManage/CardFormProcedures.h"
#include "QelMCBaseData/ModuleProcedures.h"
#include "QelMCBaseData/TypedRecord.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/CardStatus.h"
#include "QelMCardManage/DataBaseUtility.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeReplay.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/MCMaintain.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/FailureCauses.h"
#include "host/LoginProperties.h"
#include "host/LookupSource.h"
#include "host/NoticeGlobal.h"
#include "host/ProxyGlobal.h"
#include "host/TextColumns.h"
#include "host/TypedReferences.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/Keyboard.h"
#include "ui/TextUnits.h"
#include "ui/Types.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelCardManage {

namespace {

constexpr const char* kStoreCardListFilter = " FSavingFlag=1 and (FCardStatus=0) ";

bool storeCardKeyAllowed(int ascii) {
    return ascii == ui::key::Back || (ascii >= '0' && ascii <= '9') || (ascii >= 'A' && ascii <= 'Z') ||
           (ascii >= 'a' && ascii <= 'z');
}

// A picker that failed to open: the clerk is told why, unless the picker is
// missing from the build.
void tellPickerFailure() {
    if (!PickerMissing())
        host::NoticeGlobal::instance()->showError(automation::Variant(automation::Err().description()),
                                                  automation::Variant());
}

// A number as VB writes it into text: 100.5, not 100.50.
std::string storeCardNumberText(double value) { return automation::Variant(value).toString(); }

}  // namespace

frmStoreCardManage::frmStoreCardManage() : Form("frmStoreCardManage") {
    setCaption("储值管理");
    setKeyPreview(true);
    sstbStoreCard.setTabs(3);
    sstbStoreCard.setTabCaption(0, "单卡充值");
    sstbStoreCard.setTabCaption(1, "批量充值");
    sstbStoreCard.setTabCaption(2, "积分转储值");

    itNo0.setCaption("卡号或手机号*");
    itNo1.setCaption("卡号或手机号");
    itNo2.setCaption("卡号或手机号");
    itChargeAmt.setCaption("充值金额     ");
    itChargeAmt.setText("0.00");
    itActualAmt.setCaption("实付金额");
    itActualAmt.setText("0.00");
    for (int p : {1, 2}) {
        static_cast<ui::Label&>(array<ui::Label>("lblCaption")[p]).setCaption("卡 类 别");
        itFCardStatus[p].setCaption("卡 状 态");
        itLeave_amt[p].setCaption(p == 1 ? "剩余金额" : "剩余积分");
        cmdSearch[p].setCaption("查询(&S)");
        cmdDel[p].setCaption("删除");
        cmdBatchAdd[p].setCaption("批量填充");
    }
    for (int p = 0; p <= 2; ++p) {
        itCardID[p].setCaption("卡    号");
        itFlowId[p].setCaption("卡面卡号");
        itName[p].setCaption("姓    名");
        itSocialId[p].setCaption(p == 0 ? "身 份 证" : "证 件 号");
        itLeaveAmt[p].setCaption("卡 余 额");
    }
    const std::pair<ui::InputTool*, const char*> pageZeroPanel[] = {
        {&itCardAmt0, "发卡金额"},     {&itCardStatus0, "卡 状 态"}, {&itOperator0, "操 作 员"},
        {&itCharge0, "充值金额"},      {&itAmt0, "实付金额"},        {&itBalanceStyle0, "付款方式"},
        {&itOperateDate0, "充值时间"}, {&itMemo0, "备        注"},
    };
    for (const auto& [box, caption] : pageZeroPanel) box->setCaption(caption);
    itPoint.setCaption("当前积分");
    itMemType.setCaption("会员类型");
    itBranch.setCaption("分    店");
    cmdOk.setCaption("确定(&O)");
    cmdCancel.setCaption("取消(&C)");
    cmdCancel.setCancel(true);
    cmdPrint.setCaption("打印(&P)");

    layOut();

    onLoad([this] { formLoad(); });
    onActivate([this] { formActivate(); });
    onKeyDown([this](int& keyCode, int shift) { formKeyDown(keyCode, shift); });
    onUnload([this](bool&) { m_oNameList = nullptr; });
    // Amounts typed and not saved (a save that failed keeps them) are not
    // dropped without a word, by a close or by a new query of their page;
    // while a save is on, its rows are its own.
    guardTypedWork({
        .holds = [this] { return !m_blnSaving && holdsTypedAmounts(); },
        .save = [this] { return saveTypedPages(); },
    });
    cmdOk.onClick([this] { confirm(); });
    // 取消 waits on no box's check of the search it holds: the question above decides.
    cmdCancel.setCausesValidation(false);
    cmdCancel.onClick([this] { unload(); });
    cmdSearch.onClick([this](int p) {
        if (QueryCards(static_cast<int16_t>(p), nullptr, true)) focusListedCards(static_cast<int16_t>(p));
    });
    cmdDel.onClick([this](int p) { DeleteGridRow(static_cast<int16_t>(p)); });
    cmdBatchAdd.onClick([this](int p) { BatchAdd(static_cast<int16_t>(p)); });

    itNo.onKeyPress([this](int p, int& ascii) {
        if (!storeCardKeyAllowed(ascii)) ascii = 0;
        if (ascii != 0) m_blnNoTyped.at(static_cast<size_t>(p)) = true;
    });
    itNo.onKeyDown([this](int p, int& keyCode, int) {
        if (keyCode == ui::key::Delete) m_blnNoTyped.at(static_cast<size_t>(p)) = true;
        if (keyCode == ui::key::Return && (sstbStoreCard.tab() == 1 || sstbStoreCard.tab() == 2)) {
            const int16_t page = static_cast<int16_t>(sstbStoreCard.tab());
            QueryCards(page, nullptr, true);
            // A search that listed no card leaves the number in its box,
            // selected, and the focus with it (the form's Enter sent it on
            // already): the next number typed replaces the one refused.
            ui::SpreadGrid& cards = page == 1 ? vsDetail1 : vsDetail2;
            if (cards.maxRows() == 0 && itNo[p].canReceiveFocus()) {
                if (!itNo[p].hasFocus()) itNo[p].setFocus();
                ui::app().post([box = itNo[p].weak_from_this()] {
                    auto keep = box.lock();
                    if (auto* b = dynamic_cast<ui::InputTool*>(keep.get()); b && b->hasFocus()) {
                        b->setSelStart(0);
                        b->setSelLength(static_cast<int>(ui::charCount(b->text())));
                    }
                });
            }
        } else if (keyCode == ui::key::F7) {
            ShowCardPicker(static_cast<int16_t>(p), 0);
        }
    });
    itNo.on("LookUp", [this](int p, std::span<automation::Variant>) { ShowCardPicker(static_cast<int16_t>(p), 0); });
    itNo.on("ButtonClick",
            [this](int p, std::span<automation::Variant>) { ShowCardPicker(static_cast<int16_t>(p), 0); });
    // The card list follows what is typed: a key that typed nothing (Esc
    // that closed it, the arrows that light its rows, Enter that took one)
    // leaves it as it is, where attaching it again would show it afresh,
    // unlit, and undo the key.
    itNo.onKeyUp([this](int p, int&, int) {
        if (!std::exchange(m_blnNoTyped.at(static_cast<size_t>(p)), false)) return;
        AttachInputNameList(itNo[p], kStoreCardListFilter, 50, true, 18);
    });
    itNo.onLostFocus([this](int p) {
        if (p == 0 && sstbStoreCard.tab() == 0) QueryCards(0, nullptr, false);
    });

    itFCardType.onKeyDown([this](int p, int& keyCode, int) {
        if (keyCode == ui::key::F7) ShowCardPicker(static_cast<int16_t>(p), 1);
    });
    itFCardType.on("LookUp",
                   [this](int p, std::span<automation::Variant>) { ShowCardPicker(static_cast<int16_t>(p), 1); });
    itFCardType.on("ButtonClick",
                   [this](int p, std::span<automation::Variant>) { ShowCardPicker(static_cast<int16_t>(p), 1); });
    itFCardType.on("Notify", [this](int p, std::span<automation::Variant>) {
        AttachInputNameList(itFCardType[p], "", 51, true, 18);
    });
    itFCardType.onValidate([this](int p, bool& cancel) { cardTypeValidate(p, cancel); });
    for (int p : {1, 2}) host::bindToRecords(itFCardType[p], "会员卡类型");

    itBalanceStyle0.onGotFocus([this] {
        if (!itBalanceStyle0.text().empty()) itBalanceStyle0.setText(itBalanceStyle0.itemNumber());
        AttachInputNameList(itBalanceStyle0, "", 34, true, 2);
    });
    itBalanceStyle0.onKeyDown([this](int& keyCode, int) {
        if (keyCode == ui::key::F7) balanceStyleLookup();
    });
    itBalanceStyle0.on("LookUp", [this](std::span<automation::Variant>) { balanceStyleLookup(); });
    itBalanceStyle0.on("ButtonClick", [this](std::span<automation::Variant>) { balanceStyleLookup(); });
    itBalanceStyle0.onValidate([this](bool&) { balanceStyleValidate(); });

    itChargeAmt.onLostFocus([this] {
        itCharge0.setText(itChargeAmt.text());
        itActualAmt.setText(itChargeAmt.text());
    });
    itActualAmt.onLostFocus([this] { itAmt0.setText(itActualAmt.text()); });

    for (int p : {1, 2}) {
        const auto page = static_cast<int16_t>(p);
        vsDetail[p].onLeaveCell([this, page](int col, int row, int newCol, int newRow, bool&) {
            gridLeaveCell(page, col, row, newCol, newRow);
        });
        vsDetail[p].onCellChange([this, page](int col, int row) { gridChange(page, col, row); });
        vsDetail[p].onCellClick([this, page](int col, int row) { gridEnterCell(page, col, row); });
    }
}

int frmStoreCardManage::chargeColumn(const std::string& field) const {
    auto it = m_mapChargeColumns.find(vb::LCase(field));
    return it == m_mapChargeColumns.end() ? 0 : it->second;
}

int frmStoreCardManage::convertColumn(const std::string& field) const {
    auto it = m_mapConvertColumns.find(vb::LCase(field));
    return it == m_mapConvertColumns.end() ? 0 : it->second;
}

void frmStoreCardManage::formLoad() {
    auto login = host::LoginProperties::parse(QelMCardManage::GetPropsString());
    m_strLoginUserName = login.value(host::LoginProperties::UserName);
    m_strLoginUserID = std::to_string(QelMCardManage::GetLoginUserID());
    m_blnGridEventGuard = true;
    const automation::Variant branchId = QelMCardManage::GetAppProperty("BranchID", "");
    m_strBranchIDText = vb::IsNumeric(branchId) ? std::to_string(QelMCardManage::GetBranchID()) : "0";
    m_strBranchNumber = QelMCardManage::GetBranchNum();
    m_strBranchName = GetStockName(m_strBranchIDText);
    skin.apply(*this);
    host::limitToColumn(itMemo0, "T_Pos_AddMoneyList", "other1");
    // The settings first: the grid layouts take from them whether amounts may go below 0.
    LoadFillSettings();
    InitSearchArea();
    sstbStoreCard.setTabEnabled(0, false);
    sstbStoreCard.setTab(1);
    sstbStoreCard.setTabCaption(1, "会员卡充值");
    showWaitingChanges();
}

void frmStoreCardManage::showWaitingChanges() { ShowWaitingChanges(lblHeadOfficeQueue); }

// The window opens on the page it was asked for; coming back to it (a
// picker or a message closed over it) leaves the page the clerk is on.
void frmStoreCardManage::formActivate() {
    if (std::exchange(m_bOpened, true)) return;
    if (m_iStabindex >= 0 && m_iStabindex < sstbStoreCard.tabs() && sstbStoreCard.tabEnabled(m_iStabindex))
        sstbStoreCard.setTab(m_iStabindex);
}

void frmStoreCardManage::formKeyDown(int& keyCode, int shift) {
    if (keyCode == ui::key::Tab && shift == ui::vbCtrlMask) {
        const int last = sstbStoreCard.tabs() - 1;
        sstbStoreCard.setTab(sstbStoreCard.tab() == last ? 0 : sstbStoreCard.tab() + 1);
        keyCode = 0;
    } else if (keyCode == ui::key::Return) {
        ui::Control* active = activeControl();
        if (!active || active->name() != "vsDetail") ui::SendKeys("{TAB}", true);
    }
}

void frmStoreCardManage::InitSearchArea() {
    // Every input box selects its text as the clerk comes into it (the card
    // type as the card number): what is typed replaces what it held.
    for (const auto& c : controls())
        if (auto* box = dynamic_cast<ui::InputTool*>(c.get())) {
            box->setInitSelectAll(true);
            box->setFrameStyle(2);
        }
    for (int p : {1, 2}) {
        auto& leave = itLeave_amt[p];
        leave.setInputKind(ui::InputTool::ListKind);
        if (leave.listCount() == 0) {
            leave.clearList();
            leave.addItem(">=                               |0");
            leave.addItem("<                                |1");
            leave.setListIndex(0);
        }
        auto& status = itFCardStatus[p];
        status.setInputKind(ui::InputTool::ListKind);
        status.clearList();
        status.addItem("正常                      |0");
        status.addItem("未使用                    |1");
        status.addItem("");
        status.setListIndex(0);
        status.setVisible(false);
        itFCardType[p].setPopButton(true);
        LayoutGrid(static_cast<int16_t>(p));
        itNo[p].setToolTipText("可输入手机号码查询");
    }
    for (int p = 0; p <= 2; ++p) itNo[p].setPopButton(true);
    itBranch.setVisible(false);
}

void frmStoreCardManage::LoadFillSettings() {
    if (!readFillSettings())
        host::NoticeGlobal::instance()->showError(automation::Variant(automation::Err().description()),
                                                  automation::Variant());
}

bool frmStoreCardManage::readFillSettings() {
    m_dblMaxFillAmount = 0;
    try {
        auto rs = QelMCardManage::ExecMCQuery(
            "select FKey,FValue from t_systemprofile where FKey = 'MaxFillAmount' or  FKey = 'AllowFillPlusAmt' ");
        while (rs && rs->state() != 0 && !rs->eof()) {
            const std::string key = vb::RTrim(rs->value("FKey").textOrEmpty());
            const std::string value = vb::Trim(rs->value("FValue").textOrEmpty());
            if (key == "AllowFillPlusAmt")
                m_blnAllowFillPlusAmt = value == "True" || value == "true" || vb::Val(value) != 0;
            else if (key == "MaxFillAmount") m_dblMaxFillAmount = vb::Val(value);
            rs->moveNext();
        }
        m_blnFillSettingsRead = true;
    } catch (...) {
        automation::DropError(automation::Dropped::FailureValue);
        m_blnFillSettingsRead = false;
    }
    return m_blnFillSettingsRead;
}

bool frmStoreCardManage::fillSettingsKnown() {
    // A top-up checked without its limits would pass any amount: the limits
    // that could not be read when the window opened are read again first.
    if (m_blnFillSettingsRead || readFillSettings()) return true;
    host::NoticeGlobal::instance()->showError(
        automation::Variant("充值限额读取失败，不能充值。\r\n" + host::causeAndDetail(automation::Err().save())),
        automation::Variant());
    return false;
}

int16_t frmStoreCardManage::headOfficeOperation(int16_t page) const {
    return page == ConversionPage ? QelMCardManage::PointsIntoStoredValue : QelMCardManage::StoredValueTopUp;
}

void frmStoreCardManage::focusListedCards(int16_t page) {
    if (page != 1 && page != 2) return;
    ui::SpreadGrid& cards = page == 1 ? vsDetail1 : vsDetail2;
    if (cards.maxRows() == 0 || !cards.canReceiveFocus()) return;
    // Column 3: the amount topped up, the points turned into stored value.
    if (!cards.locked(3, 1)) cards.setActiveCell(3, 1);
    cards.setFocus();
}

bool frmStoreCardManage::QueryCards(int16_t page, const automation::ObjectPtr& pickedCards, bool showMessages) {
    // The cards listed afresh take the place of the amounts typed on the page.
    if (!m_blnRequeryAfterSave && pageHoldsTypedAmounts(page) && !mayDropTypedWork()) return false;
    if (!QelMCardManage::CheckHeadOfficeOnline(headOfficeOperation(page))) return false;
    // The cards queried afresh: the next save is a new operation.
    m_strOperationId.clear();
    showWaitingChanges();
    m_strCardFilter = "1=1 and (FCardStatus=0) ";
    if (page == SingleCardPage) return querySingleCard(showMessages);
    if (page == TopUpPage || page == ConversionPage) LoadCardGrid(page, pickedCards);
    return true;
}

void frmStoreCardManage::ShowCardInfo(int16_t page, const std::shared_ptr<lumo::Dictionary>& row, bool clear) {
    if (clear) {
        for (auto* arr : {&itFlowId, &itName, &itCardID, &itSocialId}) (*arr)[page].setText("");
        m_dblCardBalance = 0;
        if (page == SingleCardPage) {
            for (ui::InputTool* box : {&itAmt0, &itCharge0, &itBalanceStyle0, &itOperateDate0, &itCardStatus0,
                                       &itOperator0, &itLeaveAmt0, &itCardAmt0})
                box->setText("");
            itBalanceStyle0.setItemId("");
        } else if (page == TopUpPage) {
            itLeaveAmt1.setText("");
            vsDetail1.setMaxRows(0);
        } else if (page == ConversionPage) {
            for (ui::InputTool* box : {&itBranch, &itMemType, &itLeaveAmt2, &itPoint}) box->setText("");
            vsDetail2.setMaxRows(0);
        }
        return;
    }
    if (!row) return;
    itFlowId[page].setText(row->item("FCardFlowno").textOrEmpty());
    itName[page].setText(row->item("FVipName").textOrEmpty());
    itCardID[page].setText(row->item("FCardId").textOrEmpty());
    if (page == SingleCardPage) {
        itCardStatus0.setText(
            QelMCardManage::GetCardStatusName(static_cast<int32_t>(vb::Val(row->item("FCardStatus").textOrEmpty()))));
        itSocialId0.setText(row->item("FSocialId").textOrEmpty());
        itOperator0.setText(m_strLoginUserName);
    }
    const std::string cardId = row->item("FCardId").textOrEmpty();
    std::string balanceShown;
    if (ShowsHeadOfficeFigures(cardId)) {
        const std::string stored =
            QelMCardManage::GetHeadOfficeFieldValue(
                "select FResidualAmt from T_Pos_VipRecord where FCardId=" + QelMCardManage::SqlString(cardId),
                "FResidualAmt")
                .textOrEmpty();
        const std::string plain = MemberCardCodec::DecryptAmount(stored);
        m_dblCardBalance = vb::Val(plain);
        balanceShown = page == ConversionPage ? storeCardNumberText(m_dblCardBalance) : plain;
        if (page == SingleCardPage)
            // Head office keeps the issue amount as a plain amount: shown as stored.
            itCardAmt0.setText(QelMCardManage::GetHeadOfficeFieldValue(
                                   "select FPlusAmt from T_Pos_AddMoneyList where FCardId=" +
                                       QelMCardManage::SqlString(cardId) + " And Other1='初始金额'",
                                   "FPlusAmt")
                                   .textOrEmpty());
    } else {
        // The shop's own balance; at a branch sharing cards the row came from
        // head office, which does not have the card's waiting changes yet.
        const std::string stored =
            QelMCardManage::SharesCardsWithHeadOffice()
                ? QelMCardManage::GetMCFieldValue(
                      "select FResidualAmt from T_Pos_VipRecord where FCardId=" + QelMCardManage::SqlString(cardId),
                      "FResidualAmt")
                      .textOrEmpty()
                : row->item("FResidualAmt").textOrEmpty();
        m_dblCardBalance = vb::Val(MemberCardCodec::DecryptAmount(stored));
        balanceShown = storeCardNumberText(m_dblCardBalance);
        if (page == SingleCardPage) itCardAmt0.setText(row->item("FPlusAmt").textOrEmpty());
    }
    itLeaveAmt[page].setText(balanceShown + "元");
    if (page == SingleCardPage) {
        for (ui::InputTool* box : {&itChargeAmt, &itCharge0, &itAmt0, &itActualAmt}) box->setText("0");
        itBalanceStyle0.setText("现金");
        itBalanceStyle0.setItemId("1");
        itOperateDate0.setText(vb::Format(automation::Variant(vb::Now()), "yyyy-mm-dd"));
    } else if (page == ConversionPage) {
        itBranch.setText(m_strBranchName);
        itMemType.setText(vb::RTrim(row->item("fcardtypename").textOrEmpty()));
        itPoint.setText(row->item("cur_num").textOrEmpty());
        itLeaveAmt2.setText(storeCardNumberText(m_dblCardBalance) + "元");
    }
}

void frmStoreCardManage::ShowCardPicker(int16_t page, int16_t kind) {
    try {
        m_strCardFilter = " FSavingFlag=1 and FCardStatus='0' \r\n";
        automation::ObjectPtr picked;
        if (kind == 1) {
            m_strCardFilter = " FSavingFlag=1 ";
            picked = ShowMCPicker(51, itFCardType[page].text(), true, m_strCardFilter);
        } else {
            picked = ShowMCPicker(50, itNo[page].text(), page != SingleCardPage, m_strCardFilter);
        }
        if (!picked || !picked->get("ReturnOK").toBool()) return;
        automation::Variant rows = picked->get("ReturnObject");
        if (!rows.isObject() || !rows.obj()) return;
        auto list = std::dynamic_pointer_cast<lumo::Vector>(rows.obj());
        if (list && list->count() == 0) return;
        automation::ObjectPtr first = rows.obj()->get("Item", 1).toObject();
        if (kind == 1) {
            if (!first) return;
            holdCardType(itFCardType[page], first->get("Item", "FTypeId").textOrEmpty(),
                         first->get("Item", "type_name").textOrEmpty());
        } else if (page == SingleCardPage) {
            if (!first) return;
            itNo0.setText(first->get("Item", "FCardId").textOrEmpty());
            QueryCards(0, nullptr, true);
        } else {
            QueryCards(page, rows.obj(), true);
        }
    } catch (...) {
        tellPickerFailure();
    }
}

void frmStoreCardManage::AttachInputNameList(ui::InputTool& box, const std::string& filter, int32_t classId, bool show,
                                             int32_t listType) {
    attachNameList(m_oNameList, box, {classId, filter, true, listType, show}, [this](automation::Object& list) {
        list.events().connect("ReturnName", [this](std::span<automation::Variant> a) { nameReturned(a); });
    });
}

// A card type taken from the list is held as the picker holds it: its id,
// its name shown, so that Validate knows it as the type the box holds.
void frmStoreCardManage::nameReturned(std::span<automation::Variant> args) {
    if (args.size() < 3) return;
    for (int page : {1, 2}) {
        ui::InputTool& box = itFCardType[page];
        if (activeControl() != &box) continue;
        holdCardType(box, args[0].textOrEmpty(), args[2].textOrEmpty());
    }
}

void frmStoreCardManage::holdCardType(ui::InputTool& box, const std::string& id, const std::string& name) {
    box.setItemId(id);
    box.setItemNumber(id);
    box.setItemName(name);
    box.setText(name);
    box.setTag(name);
}

// The card type the box shows is the one the query lists the cards of: a
// type's number or name typed is taken, the box then showing its name, and
// a text that names none is refused naming the box, which keeps the focus.
void frmStoreCardManage::cardTypeValidate(int page, bool& cancel) {
    auto& box = itFCardType[page];
    if (vb::Trim(box.text()).empty()) {
        holdCardType(box, "", "");
        return;
    }
    cancel = !QelMCBaseData::TypedRecordTaken(box, *host::LookupSources::itemClass(51));
    if (!cancel) holdCardType(box, box.itemId(), box.itemName());
}

void frmStoreCardManage::balanceStyleLookup() {
    try {
        auto answer = QelMCBaseData::ShowItemLookup(34, itBalanceStyle0.itemNumber(), "", "");
        if (!answer || !answer->get("ReturnOK").toBool()) return;
        automation::Variant chosen = answer->get("ReturnObject");
        if (!chosen.isObject() || !chosen.obj()) {
            itBalanceStyle0.setItemId("0");
            itBalanceStyle0.setItemNumber("");
            itBalanceStyle0.setItemName("");
            itBalanceStyle0.setText("");
            return;
        }
        itBalanceStyle0.setItemId(chosen.obj()->get("ItemID").textOrEmpty());
        itBalanceStyle0.setItemNumber(chosen.obj()->get("Number").textOrEmpty());
        itBalanceStyle0.setItemName(chosen.obj()->get("Name").textOrEmpty());
        itBalanceStyle0.setText(itBalanceStyle0.itemNumber());
        ui::DoEvents();
    } catch (...) {
        tellPickerFailure();
    }
}

void frmStoreCardManage::balanceStyleValidate() {
    std::shared_ptr<lumo::Vector> rows;
    try {
        auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::MCMaintain>("QelMCardManage.MCMaintain");
        if (tier)
            rows = std::dynamic_pointer_cast<lumo::Vector>(
                tier->getTableInfo(34, " FNumber=" + QelMCardManage::SqlString(itBalanceStyle0.text())));
    } catch (...) {
        // Said by its cause, not taken for a number that no payment method
        // has; the box is emptied all the same.
        automation::TrapError();
        host::NoticeGlobal::instance()->showError(automation::Variant(), automation::Variant());
    }
    if (!rows || rows->count() == 0) {
        itBalanceStyle0.setItemId("0");
        itBalanceStyle0.setItemNumber("");
        itBalanceStyle0.setItemName("");
        itBalanceStyle0.setText("");
        return;
    }
    auto first = std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject());
    itBalanceStyle0.setItemId(first->item("FItemID").textOrEmpty());
    itBalanceStyle0.setItemNumber(first->item("FNumber").textOrEmpty());
    itBalanceStyle0.setItemName(first->item("FName").textOrEmpty());
    itBalanceStyle0.setText(first->item("FName").textOrEmpty());
}

void frmStoreCardManage::confirm() {
    // A close asked while the save's own messages are up does not save the
    // rows a second time.
    if (m_blnSaving) return;
    m_blnSaving = true;
    struct SavingEnds {
        bool& saving;
        ~SavingEnds() { saving = false; }
    } savingEnds{m_blnSaving};
    const auto page = static_cast<int16_t>(sstbStoreCard.tab());
    if (!CheckAmounts(page)) return;
    if (!Save(page)) return;
    // The saved rows leave the page before it is queried again: whatever the
    // query answers (head office gone, the connection broken), they cannot be
    // saved a second time.
    ShowCardInfo(page, nullptr, true);
    m_blnRequeryAfterSave = true;
    try {
        QueryCards(page, nullptr, true);
    } catch (...) {
        TellRequeryFailure(automation::TrapError());
    }
    m_blnRequeryAfterSave = false;
    try {
        itNo[page].setFocus();
    } catch (...) {
        automation::DropError(automation::Dropped::Look);
    }
}

bool frmStoreCardManage::pageHoldsTypedAmounts(int16_t page) const {
    if (page != TopUpPage && page != ConversionPage) return false;
    const ui::SpreadGrid& grid = page == TopUpPage ? vsDetail1 : vsDetail2;
    // The figures a clerk types (the amount topped up and paid, the points
    // turned) and a top-up's remark: the page lists them 0 and empty.
    const int figures[] = {page == TopUpPage ? chargeColumn("FChargeAmt") : convertColumn("FPoint"),
                           page == TopUpPage ? chargeColumn("FActualAmt") : 0};
    const int remark = page == TopUpPage ? chargeColumn("other1") : 0;
    for (int row = 1; row <= grid.dataRowCnt(); ++row) {
        if (remark > 0 && !vb::Trim(grid.getText(remark, row)).empty()) return true;
        for (int col : figures) {
            const std::string text = col > 0 ? vb::Trim(grid.getText(col, row)) : std::string();
            if (text.empty()) continue;
            const auto hundredths = QelMCardManage::countableHundredths(text);
            if (!hundredths || *hundredths != 0) return true;
        }
    }
    return false;
}

bool frmStoreCardManage::holdsTypedAmounts() const {
    return pageHoldsTypedAmounts(TopUpPage) || pageHoldsTypedAmounts(ConversionPage);
}

bool frmStoreCardManage::saveTypedPages() {
    // Each page holding amounts is saved as its 确定 saves it, shown while it is.
    for (int16_t page : {TopUpPage, ConversionPage}) {
        if (!pageHoldsTypedAmounts(page)) continue;
        if (sstbStoreCard.tab() != page) sstbStoreCard.setTab(page);
        confirm();
        if (pageHoldsTypedAmounts(page)) return false;
    }
    return true;
}

bool frmStoreCardManage::CheckGridData(int16_t page, const std::string& cardNumber, int32_t exceptRow) {
    auto& grid = vsDetail[page];
    const int col = page == TopUpPage ? chargeColumn("FCardId") : convertColumn("FCardId");
    for (int row = 1; row <= grid.dataRowCnt(); ++row)
        if (row != exceptRow && grid.getText(col, row) == cardNumber) return false;
    return true;
}

void showStoreCardManage(const automation::Variant& page) {
    auto form = ui::defaultInstance<frmStoreCardManage>();
    form->setStabindex(page.isMissing() || page.isEmptyOrNull() ? int16_t(0) : static_cast<int16_t>(page.toLong()));
    form->show(ui::vbModal);
    if (form->isLoaded()) form->unload();
}

}  // namespace QelCardManage
