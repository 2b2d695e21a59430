/*
 * Edits one card type and saves it through the middle tier. The opener's id, record, filter and
 * mode are set before the form is shown, since loading reads them; the controls are then set up
 * and filled, and in edit mode the navigator can bring in other types. A save passes through
 * validation, the write and a report that makes the opener refresh. loading_ marks the form's own
 * filling of the controls, while dirty_ and snapshot_ keep track of typed work. asRead_ holds the
 * type as last read, and goes along with an update so that a change made meanwhile by someone else
 * is noticed.
 */
#include "frmMCTypeEdit.h"

#include "CardTypeEditor.h"
#include "FormValues.h"
#include "QelMCBaseData/GridProcedures.h"
#include "WriteUnit.h"
#include "ZarVBF/XWF.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/DataSourceGlobal.h"
#include "host/FailureCauses.h"
#include "host/ProxyGlobal.h"
#include "host/RecordAsRead.h"
#include "host/TextColumns.h"
#include "sqltext/SqlText.h"
#include "ui/Dialogs.h"
#include "ui/Keyboard.h"
#include "vb/Clock.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

namespace {

constexpr int KeyTab = 9, KeyEnter = 13, CtrlMask = 2;

// The price the card sells at: the two the editor offers, and the codes a
// stored type may hold besides (kept and saved unchanged).
const char* const PriceNames[] = {"会员价",     "零售价",     "批发价",     "VIP客户价", "一级客户价",
                                  "二级客户价", "三级客户价", "四级客户价", "五级客户价"};

std::string criteriaText(const std::string& value) { return "FTypeId = " + sqltext::filterString(value); }

}  // namespace

// The record is passed on only for mode 2. In mode 1 it stays null, which is how loadRecord knows
// to start with an empty type. The modal show returns when the dialog ends, and the shared pointer
// keeps the form alive until then.
void showCardTypeEditor(const CardTypeEditorRequest& request) {
    auto editor = std::make_shared<frmMCTypeEdit>();
    editor->setItemId(request.itemId);
    if (request.mode == 2) {
        editor->setInfo(request.record);
        if (!request.filter.empty()) editor->setFilter(request.filter);
    }
    editor->setEditMode(request.mode);
    editor->setReturnInformation(request.returnInformation);
    editor->show(ui::vbModal);
    // The dialog may have been hidden without being unloaded, so it is unloaded here if still
    // loaded.
    if (editor->isLoaded()) editor->unload();
}

frmMCTypeEdit::frmMCTypeEdit() : Form("frmMCTypeEdit") {
    setCaption("卡类别");
    // The form must see keys before the active control does, or formKeyDown could not turn Enter
    // and Ctrl+Tab into moves.
    setKeyPreview(true);
    for (int i = 0; i <= 8; ++i) lblCpt_.push_back(&add<ui::Label>("lblCpt", i));
    SSTabMCInfo.setTabs(3);
    SSTabMCInfo.setTabCaption(0, "基本信息");
    SSTabMCInfo.setTabCaption(1, "积分设置");
    SSTabMCInfo.setTabCaption(2, "储值设置");
    iptNumber.setCaption("编码");
    iptName.setCaption("名称");
    iptUseLimit.setCaption("限用次数");
    iptUseLimit.setInputKind(ui::InputTool::NumberKind);
    cmbSuitPrice.setStyle(2);
    cmbPointType.setStyle(2);
    cmbWeekDay.setStyle(2);
    optDiscType0.setCaption("固定折扣");
    optDiscType1.setCaption("按积分折扣");
    optDiscType2.setCaption("累计消费折扣");
    fltFixRate.setMax(100);
    cmdConfig.setCaption("设置");
    chkPoint.setCaption("可积分");
    optPointType0.setCaption("按商品类别");
    optPointType1.setCaption("按消费额");
    optPointType2.setCaption("按单品的积分值积分(需在商品界面设置)");
    chkAccumPointPerBill.setCaption("每单按整数累加积分");
    chkBuySPGoodsRecPoint.setCaption("消费特价商品记积分（不适用批发积分）");
    chkMemDiscountRecPoint.setCaption("会员优惠价商品记积分（不适用批发积分）");
    chkMemSpecialRecPoint.setCaption("会员特价商品记积分（不适用批发积分）");
    chkMonthlyIncPoint.setCaption("每月第");
    chkWeeklyIncPoint.setCaption("每周");
    chkBirthdayIncPoint.setCaption("会员生日");
    ChkRangeIncPoint.setCaption("从");
    lblMonthlyDay.setCaption("天");
    lblMonthlyTimes.setCaption("倍积分");
    lblRangeTo.setCaption("到");
    // The boxes of the points rules are read by the rule they set, never by
    // the unit or the joiner beside them ("积", "天", "到").
    const std::pair<ui::Control*, const char*> ruleBoxes[] = {
        {&IntPoint, "积分数"},          {&IntMonthlyIncDay, "每月积分日"},     {&intMonthlyIncTimes, "每月积分倍数"},
        {&cmbWeekDay, "每周积分日"},    {&IntWeeklyIncTimes, "每周积分倍数"}, {&IntBirthdayIncTimes, "生日积分倍数"},
        {&DtpRangeStartDate, "积分时段从"}, {&DtpRangeEndDate, "积分时段到"},  {&IntRangeIncTimes, "时段积分倍数"}};
    for (const auto& [box, name] : ruleBoxes) box->setFieldName(name);
    for (auto* box : {&intCountAmt, &IntPoint, &intCommAmt, &IntMonthlyIncDay, &intMonthlyIncTimes, &IntWeeklyIncTimes,
                      &IntBirthdayIncTimes, &IntRangeIncTimes})
        box->setMax(99999999);
    chkStore.setCaption("可储值");
    chkPointToStore.setCaption("积分转储值（需先在积分设置页签勾选可积分）");
    optTranceType0.setCaption("按比例");
    optTranceType1.setCaption("按金额");
    const char* captions[] = {
        "积分类型", "%", "每消费", "元", "", "积", "分", "其余类别按每消费", "元积一分（0表示不计积分）"};
    for (int i = 0; i <= 8; ++i) lblCpt(i).setCaption(captions[i]);
    for (int i = 0; i <= 2; ++i) {
        cmdAdd(i).setCaption("新增(&A)");
        cmdDel(i).setCaption("删除(&D)");
    }
    cmdOK.setCaption("保存(&S)");
    cmdSave.setCaption("确定(&O)");
    cmdCancel.setCaption("取消(&C)");
    cmdCancel.setCancel(true);
    chkContinue.setCaption("连续新增(&A)");
    layOut();

    onLoad([this] { formLoad(); });
    onActivate([this] { pageChanged(); });
    onKeyDown([this](int& keyCode, int shift) { formKeyDown(keyCode, shift); });
    // A type typed and not saved is asked about before a close (取消, q,
    // the close box) or a move to another type drops it. At a branch sharing
    // cards the editor saves nothing: head office keeps the types.
    guardTypedWork({
        .holds = [this] { return dirty_ && !sharedCardBranch(); },
        .save = [this] { return saveTypedType(); },
        .drop = [this] { dirty_ = false; },
        .question = "当前数据已修改，是否保存？",
    });
    onUnload([this](bool&) { closing_ = true; });
    cmdOK.onClick([this] { okClicked(); });
    cmdSave.onClick([this] { saveClicked(); });
    cmdCancel.onClick([this] { unload(); });
    // Before a move the typed work can stop it; after the move the new type is loaded.
    adoMCType.onWillMove([this](int, int& status) { navigatorWillMove(status); });
    adoMCType.onMoveComplete([this](int, int) { navigatorMoved(); });
    SSTabMCInfo.onTabClick([this](int) { pageChanged(); });

    iptNumber.onChange([this] {
        if (vb::Trim(iptNumber.text()) != itemId_) refreshEditorState();
    });
    iptName.onChange([this] {
        if (vb::Trim(iptName.text()) != loadedName_) refreshEditorState();
    });
    iptUseLimit.onChange([this] {
        if (static_cast<int32_t>(vb::Val(iptUseLimit.text())) != loadedUseLimit_) refreshEditorState();
    });
    // Typing takes only ASCII letters and digits. Code 8 is Backspace, which must pass or a typed
    // character could not be erased. Setting the key to 0 drops it.
    iptNumber.onKeyPress([](int& key) {
        bool accepted =
            (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || key == 8;
        if (!accepted) key = 0;
    });
    iptName.onKeyPress([](int& key) {
        if (key == '-') key = 0;
    });
    iptNumber.onLostFocus([this] { numberLeft(); });
    cmbSuitPrice.onClick([this] { refreshEditorState(); });

    // The index is captured by value because the handlers run long after the loop has ended.
    for (int i = 0; i <= 2; ++i) {
        optDiscType(i).onClick([this, i] { discountWayClicked(i); });
        optPointType(i).onClick([this, i] { pointWayClicked(i); });
        cmdAdd(i).onClick([this, i] { addRowClicked(i); });
        cmdDel(i).onClick([this, i] { deleteRowClicked(i); });
    }
    for (int i = 0; i <= 1; ++i) optTranceType(i).onClick([this, i] { storeWayClicked(i); });
    cmdConfig.onClick([this] { configClicked(); });
    fpDisc.onCellChange([this](int col, int row) { discountCellChanged(col, row); });
    fpDisc.onEditChange([this](int, int) { discountRowsEdited_ = true; });
    // In discount way 0 the leading columns stand for the category levels. With three levels a
    // click in columns 1 to 3 toggles a node, and a click in column 4 does not.
    fpDisc.onCellClick([this](int col, int row) {
        if (saleWay_ == 0 && col <= maxCategoryLevel_) toggleCategoryNode(col, row);
    });
    // pointRulesChanged_ is kept apart from dirty_: dirty_ says that something must be saved, this
    // flag that the point rows have to go along with an edit.
    fpPoint.onCellChange([this](int, int) {
        pointRulesChanged_ = true;
        dirty_ = true;
        refreshEditorState();
    });
    fpPoint.onCellClick([this](int col, int row) { pointCellClicked(col, row); });
    // Key code 118 is F7. In column 1 it does what a click on column 2 of the same row does.
    fpPoint.onKeyDown([this](int& keyCode, int) {
        if (keyCode == 118 && fpPoint.activeCol() == 1) pointCellClicked(2, fpPoint.activeRow());
    });
    fpPoint.onKeyPress([this](int& key) {
        if (fpPoint.activeCol() == 1 && key == '\'') key = 0;
    });
    fpPoint.onLeaveCell([this](int col, int row, int, int, bool&) { pointCellLeft(col, row); });
    // As with the point grid, the separate flag decides whether an edit sends the stored-value
    // rows; it also decides whether those settings are checked.
    fpStore.onCellChange([this](int, int) {
        storedValueRulesChanged_ = true;
        dirty_ = true;
        refreshEditorState();
    });
    wireSettingHandlers();
}

// loading_ covers the whole filling of the form, and it is cleared after an error too, so the
// window does not stay in its loading state.
void frmMCTypeEdit::formLoad() {
    loading_ = true;
    host::limitToColumn(iptNumber, "T_Pos_VipType", "FTypeId");
    host::limitToColumn(iptName, "T_Pos_VipType", "type_name");
    try {
        loadMaxCategoryLevel();
        initControls();
        loadRecord();
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);
    }
    loading_ = false;
    // Taken after the controls are filled, so that later comparisons start from the loaded values
    // and not from blank controls.
    snapshot_ = makeSnapshot();
    cmlISIC.apply(*this);
}

// Prepares the controls for the mode and must run before loadRecord, which picks entries by
// position or item data from the lists filled here.
void frmMCTypeEdit::initControls() {
    showPage(0);
    // The first point way and ladder way are chosen from the start.
    optPointType0.setValue(true);
    optTranceType0.setValue(true);
    for (const auto& c : controls()) {
        if (auto* box = dynamic_cast<ui::InputTool*>(c.get())) {
            box->setInitSelectAll(true);
            box->setFrameStyle(2);
        }
    }
    if (editMode_ == 1) {
        setCaption("卡类别-新增");
        chkContinue.setVisible(true);
        chkContinue.setValue(1);
        adoMCType.setVisible(false);
        cmdOK.setVisible(true);
        enablePointSettings(false);
        enableStoredValueSettings(false);
        enableDiscountRows(false);
        optDiscType0.setValue(true);
    } else {
        setCaption("卡类别-修改");
        adoMCType.setVisible(true);
        chkContinue.setVisible(false);
        cmdOK.setVisible(false);
    }
    cmbSuitPrice.clear();
    for (int i = 0; i < 2; ++i) {
        cmbSuitPrice.addItem(PriceNames[i]);
        // The item data holds the price code, because the position in the list need not equal it
        // once loadRecord has added a further price.
        cmbSuitPrice.setItemData(cmbSuitPrice.newIndex(), i);
    }
    cmbSuitPrice.setListIndex(0);
    cmbPointType.clear();
    cmbPointType.addItem("剩余积分");
    cmbPointType.addItem("累计积分");
    cmbPointType.setListIndex(0);
    cmbWeekDay.clear();
    for (const char* day : {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"})
        cmbWeekDay.addItem(day);
    setupDiscountGrid(0);
    setupStoreGrid(0);
    setupPointGrid();
    cmdSave.setEnabled(false);
    for (int i = 0; i <= 2; ++i) {
        ruleGrid(i).setRowHeight(0, 15);
        ruleGrid(i).setRowHeight(-1, 15);
    }
    chkMemSpecialRecPoint.setVisible(false);
    chkBuySPGoodsRecPoint.setVisible(false);
    optPointType2.setVisible(false);
    chkMemDiscountRecPoint.setCaption("会员优惠价商品记积分");
    // The navigator is bound last, when the lists and grids are ready. A new type has no
    // navigator.
    if (editMode_ == 2) bindNavigator();
}

// Gives the navigator the list of types allowed by filter_ and places it on itemId_. It runs at
// load and again after saves, so itemId_ must already hold the code to be found.
void frmMCTypeEdit::bindNavigator() {
    auto tier = cardTypeTier();
    automation::Variant list = tier->call("GetList", filter_);
    auto rs = std::dynamic_pointer_cast<ado::Recordset>(list.isObject() ? list.toObject() : nullptr);
    if (!rs) return;
    navigatorList_ = rs;
    if (!rs->eof()) rs->find(criteriaText(itemId_));
    // find stops at the end when the code is missing from the list; the first type is taken
    // instead.
    if (rs->eof()) rs->moveFirst();
    // The old value is kept and put back because this runs both inside formLoad, where loading_ is
    // already true, and after a save, where it is not.
    bool wasLoading = loading_;
    loading_ = true;
    skipNextLoad_ = true;  // binding reports the row the opener already gave
    adoMCType.setRecordset(rs);
    skipNextLoad_ = false;
    loading_ = wasLoading;
}

// Fills the controls from record_. For a new type, or without a record, only the first discount
// way is set up, and asRead_ is cleared because there is no stored type to compare with.
void frmMCTypeEdit::loadRecord() {
    if (editMode_ == 1 || !record_) {
        asRead_ = nullptr;
        discountWayClicked(0);
        return;
    }
    // Kept as a separate copy because saveRecord replaces record_ with the values typed, while the
    // values as read are still needed for the update.
    asRead_ = record_->cloneAll();
    const lumo::Dictionary& r = *record_;
    iptNumber.setText(r.item("FTypeId").textOrEmpty());
    // loadedNumber_ keeps the stored code untrimmed and itemId_ is trimmed. validateInput compares
    // the box with the untrimmed one, so a code stored with trailing blanks does not count as
    // changed.
    loadedNumber_ = r.item("FTypeId").textOrEmpty();
    itemId_ = vb::Trim(loadedNumber_);
    iptName.setText(vb::Trim(r.item("type_name").textOrEmpty()));
    loadedName_ = vb::Trim(r.item("type_name").textOrEmpty());
    iptUseLimit.setText(r.getValue("FLimiteCount", "").textOrEmpty());
    loadedUseLimit_ = static_cast<int32_t>(vb::Val(iptUseLimit.text()));
    // A price code the editor does not offer is shown under its own name
    // and saved as it was.
    int price = static_cast<int>(numberOf(r.getValue("FPriceType", 0)));
    // Looks the code up by item data. Code 5 is not among the two entries offered, so 二级客户价 is
    // added with item data 5, at position 2 if it is the first such entry. When the navigator
    // later comes to another type with code 5, the entry is found and not added twice.
    int priceIndex = -1;
    for (int i = 0; i < cmbSuitPrice.listCount(); ++i)
        if (cmbSuitPrice.itemData(i) == price) priceIndex = i;
    if (priceIndex < 0 && price >= 0 && price <= 8) {
        cmbSuitPrice.addItem(PriceNames[price]);
        priceIndex = cmbSuitPrice.newIndex();
        cmbSuitPrice.setItemData(priceIndex, price);
    }
    cmbSuitPrice.setListIndex(priceIndex < 0 ? 0 : priceIndex);
    int accType = static_cast<int>(numberOf(r.getValue("FVipAccType", 0)));
    // A value outside the list falls back to the first entry, since a list position must exist.
    cmbPointType.setListIndex(accType >= 0 && accType < cmbPointType.listCount() ? accType : 0);
    saleWay_ = static_cast<int32_t>(numberOf(r.getValue("FSaleWay", 0)));
    // There are three discount ways, and saleWay_ is later used as an index into their option
    // buttons, so a stored value outside 0 to 2 becomes 0.
    if (saleWay_ < 0 || saleWay_ > 2) saleWay_ = 0;
    optDiscType(saleWay_).setValue(true);
    // The rows of the type shown before are emptied before the chosen way sets up the grid, so
    // they cannot mix with this type's rows.
    fpDisc.clearRange(1, 1, -1, -1, true);
    discountWayClicked(saleWay_);
    loadPointSettings();
    // This object works under another BaseNumber than cardTypeTier gives, because the question
    // concerns records that carry this type in FCardType. If one exists, 可储值 is disabled and can
    // no longer be switched by hand.
    auto cards = host::ProxyGlobal::instance()->createInstance("QelMMCBaseData.VIPMaintain");
    cards->let("BaseNumber", automation::Variant("50"));
    automation::Variant exists = cards->call("ExistCheck", "FCardType", vb::Trim(iptNumber.text()));
    if (exists.isObject() && automation::objectOf(exists).get("ReturnOK").toBool()) chkStore.setEnabled(false);
}

// chooseFirstWay decides whether the discount way goes back to the first one. startNextType passes
// false, so a run of new types keeps the way last chosen.
void frmMCTypeEdit::clearGeneralPage(bool chooseFirstWay) {
    iptNumber.setText("");
    iptName.setText("");
    iptUseLimit.setText("");
    if (chooseFirstWay) optDiscType0.setValue(true);
    cmbSuitPrice.setListIndex(0);
    // The next type starts with no rule rows: emptied rows would only fail
    // the row checks.
    if (saleWay_ != 0) {
        fpDisc.clearRange(1, 1, -1, -1, true);
        fpDisc.setMaxRows(0);
    }
}

void frmMCTypeEdit::enableDiscountRows(bool on) {
    cmdAdd0.setEnabled(on);
    fpDisc.setEnabled(on);
}

void frmMCTypeEdit::navigatorWillMove(int& status) {
    skipNextLoad_ = false;
    // Cancelling keeps the recordset on the type whose values are in the controls, so the two do
    // not drift apart.
    if (!mayDropTypedWork()) status = ui::DataNavigator::adStatusCancel;
}

// Loads the type the navigator has reached. A position before the first or after the last row, or
// a row without a code, changes nothing.
void frmMCTypeEdit::navigatorMoved() {
    if (skipNextLoad_) return;
    try {
        auto rs = std::dynamic_pointer_cast<ado::Recordset>(navigatorList_);
        if (!rs || rs->eof() || rs->bof()) return;
        currentTypeId_ = vb::Trim(rs->value("FTypeId").textOrEmpty());
        if (currentTypeId_.empty()) return;
        loading_ = true;
        // Cleared before the new read, so that if it fails record_ does not still hold the type
        // just left.
        record_ = nullptr;
        reloadRecord();
        loadRecord();
        snapshot_ = makeSnapshot();
        dirty_ = false;
        focusOn(iptNumber);
    } catch (const automation::AutomationError& e) {
        // The clerk must not take the boxes for the record moved to.
        loading_ = false;
        ZarVBF::XWF::global().handleError(e);
    }
    loading_ = false;
}

// Does nothing when the opener gave no return collection. The values are set before the event
// fires, because the list window's handler reads the return value at once to find the saved row.
void frmMCTypeEdit::reportSave() {
    if (!returnInformation_) return;
    returnInformation_->setReturnOK(true);
    returnInformation_->setModified(true);
    returnInformation_->setReturnValue(automation::Variant(vb::Trim(iptNumber.text())));
    returnInformation_->fireChanged();
}

// The common path for both save buttons and for the question asked before typed work is dropped. A
// failed check or save returns false before dirty_ is cleared, so the work still counts as
// unsaved.
bool frmMCTypeEdit::saveTypedType() {
    // A new type is made under the number typed; an edit keeps the number it was opened with.
    if (editMode_ == 1) itemId_ = vb::Trim(iptNumber.text());
    if (!validateInput() || !saveRecord()) return false;
    reportSave();
    dirty_ = false;
    snapshot_ = makeSnapshot();
    return true;
}

// 保存: saves and stays; the next save makes the next type where 连续新增
// is ticked, else changes the type just saved, the editor now its own.
void frmMCTypeEdit::okClicked() {
    try {
        if (!saveTypedType()) return;
        tellSaved();
        if (editMode_ == 1 && chkContinue.checked()) startNextType();
        else editSavedType();
    } catch (const automation::AutomationError& e) {
        ui::MsgBox(host::toldFailure({e.number(), e.source(), e.description(), {}, 0}), ui::vbOKOnly | ui::vbCritical,
                   "信息提示");
    }
}

// 确定: a new type closes the editor, or starts the next one where 连续新增
// is ticked; an edit stays on the type saved.
void frmMCTypeEdit::saveClicked() {
    if (!saveTypedType()) return;
    if (editMode_ == 1 && !chkContinue.checked()) {
        unload();
        return;
    }
    // A save that leaves the editor open (the next type, or this one again) says it stood.
    tellSaved();
    // After an edit the navigator's list is fetched again, so that it holds the values just saved;
    // itemId_ already has the new code if that was changed.
    if (editMode_ == 1) startNextType();
    else bindNavigator();
    snapshot_ = makeSnapshot();
}

// Empties the editor for another new type while the mode stays at 1, so the next save is again a
// Create.
void frmMCTypeEdit::startNextType() {
    clearGeneralPage(false);
    clearPointSettings();
    clearStoredValueSettings();
    // Nothing of the type just made stays behind for the next: it is made afresh.
    record_ = nullptr;
    asRead_ = nullptr;
    itemId_.clear();
    loadedNumber_.clear();
    loadedName_.clear();
    loadedUseLimit_ = 0;
    pointRulesChanged_ = storedValueRulesChanged_ = false;
    showPage(0);
    focusOn(iptNumber);
    // Clearing the grids and boxes can run change handlers that set dirty_, so the flag and the
    // snapshot are reset after them.
    dirty_ = false;
    snapshot_ = makeSnapshot();
    refreshEditorState();
}

// Turns an editor that has just created a type into one that edits it, so the next save calls
// Update and not Create. An editor already in edit mode only gets a new snapshot.
void frmMCTypeEdit::editSavedType() {
    if (editMode_ == 1) {
        editMode_ = 2;
        setCaption("卡类别-修改");
        chkContinue.setVisible(false);
        cmdOK.setVisible(false);
        adoMCType.setVisible(true);
        // The loaded values become those just saved. itemId_ must be set before bindNavigator,
        // which searches for it. The change flags go back to false because the point and
        // stored-value rows went out with the Create.
        itemId_ = vb::Trim(iptNumber.text());
        loadedName_ = vb::Trim(iptName.text());
        loadedUseLimit_ = static_cast<int32_t>(vb::Val(iptUseLimit.text()));
        pointRulesChanged_ = storedValueRulesChanged_ = false;
        bindNavigator();
        focusOn(iptNumber);
    }
    snapshot_ = makeSnapshot();
}

void frmMCTypeEdit::formKeyDown(int& keyCode, int shift) {
    if (keyCode == KeyTab && (shift & CtrlMask)) {
        // The remainder wraps the last page round to the first: with three pages, page 2 gives (2
        // + 1) % 3 = 0.
        showPage((SSTabMCInfo.tab() + 1) % SSTabMCInfo.tabs());
        keyCode = 0;
    } else if (keyCode == KeyEnter) {
        ui::Control* active = activeControl();
        // The three grids keep Enter for their own use; elsewhere it moves on like Tab.
        if (active == &fpDisc || active == &fpPoint || active == &fpStore) return;
        keyCode = 0;
        ui::SendKeys("{TAB}");
    }
}

// Setting the focus raises an error when the control cannot take it, for instance while hidden or
// disabled. A lost focus must not break off the save or load that asked for it, so the error is
// dropped.
void frmMCTypeEdit::focusOn(ui::Control& control) {
    try {
        control.setFocus();
    } catch (const automation::AutomationError&) {
        automation::DropError(automation::Dropped::Look);
    }
}

void frmMCTypeEdit::showPage(int page) {
    if (SSTabMCInfo.tab() != page) SSTabMCInfo.setTab(page);
}

// The page is brought forward before the focus is set, because a control on a hidden page cannot
// take it. A negative page number leaves the current page as it is.
void frmMCTypeEdit::failCheck(const std::string& message, int page, ui::Control& focus) {
    ZarVBF::XWF::global().alert(message);
    if (page >= 0) showPage(page);
    focusOn(focus);
}

// Stops at the first failed check, tells the clerk and moves the focus to the place concerned. The
// checks on typed text come before those that need the middle tier. An error during a check counts
// as a failure, so nothing is saved.
bool frmMCTypeEdit::validateInput() {
    try {
        std::string number = vb::Trim(iptNumber.text());
        if (number.empty()) {
            failCheck("请输入编码！", 0, iptNumber);
            return false;
        }
        if (vb::Trim(iptName.text()).empty()) {
            failCheck("请输入名称！", 0, iptName);
            return false;
        }
        // Compared only when both dates are filled. The cast drops the time of day: serials
        // 45000.75 and 45000.25 both become 45000, so a range that starts and ends on the same day
        // passes.
        automation::Variant start = DtpRangeStartDate.value(), end = DtpRangeEndDate.value();
        if (!start.isEmptyOrNull() && !end.isEmptyOrNull() &&
            static_cast<int64_t>(end.toDate().serial) < static_cast<int64_t>(start.toDate().serial)) {
            failCheck("开始日期不能大于结束日期，请重新选择！", 1, DtpRangeStartDate);
            return false;
        }
        auto tier = cardTypeTier();
        bool numberChanged = editMode_ == 2 && iptNumber.text() != loadedNumber_;
        // The question is asked about the old code, the one existing records would refer to. If it
        // is in use, the box gets that code back.
        if (numberChanged && tier->call("IsObjectInUsed", 51, vb::Trim(loadedNumber_)).toBool()) {
            ZarVBF::XWF::global().alert("当前卡类别已有业务发生或已被使用，编码不能修改！");
            iptNumber.setText(loadedNumber_);
            focusOn(iptNumber);
            return false;
        }
        // An edit that keeps its code must skip this check, or the type would be reported as a
        // duplicate of itself.
        if (editMode_ == 1 || numberChanged) {
            automation::Variant exists = tier->call("ExistCheck", "FTypeId", number);
            if (exists.isObject() && automation::objectOf(exists).get("ReturnOK").toBool()) {
                iptNumber.setText("");
                failCheck("编码已存在，请重新输入！", 0, iptNumber);
                return false;
            }
        }
        // The visible add button marks a discount way that works with rows, and such a way needs
        // at least one.
        if (cmdAdd0.visible() && fpDisc.maxRows() == 0) {
            failCheck("请设置折扣方式规则明细后保存！", 0, cmdAdd0);
            return false;
        }
        if (saleWay_ == 2 && !checkSpendLadderRows(true, 0)) return false;
        if (saleWay_ == 1 && !checkPointsLadderRows(true, 0)) return false;
        // Point settings are checked only while 可积分 is ticked, so leftover values in a
        // switched-off section do not block the save.
        if (chkPoint.checked() && !checkPointSettings()) return false;
        // Conversion rules that were not touched are not checked again, since they are not sent
        // for an edit either.
        if (chkPointToStore.checked() && storedValueRulesChanged_ && !checkStoredValueSettings()) return false;
        return true;
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);
        return false;
    }
}

// Collects the controls into a new dictionary, with the rule rows as nested vectors, and sends it
// by Create or Update. Returns true only when the tier confirms the save.
bool frmMCTypeEdit::saveRecord() {
    try {
        auto r = lumo::Dictionary::create();
        r->setItem("FTypeId_old", itemId_);
        r->setItem("FTypeId", vb::Trim(iptNumber.text()));
        r->setItem("type_name", vb::Trim(iptName.text()));
        r->setItem("FLimiteCount", vb::Val(iptUseLimit.text()));
        // The price is read from the item data, not from the position: code 5 added at position 2
        // is saved as 5. With nothing selected, 0 is saved.
        int priceIndex = cmbSuitPrice.listIndex();
        r->setItem("FPriceType", static_cast<int16_t>(priceIndex < 0 ? 0 : cmbSuitPrice.itemData(priceIndex)));
        r->setItem("FPriceType_name", cmbSuitPrice.text());
        r->setItem("FSaleWay", saleWay_);
        r->setItem("FSaleWay_name", optDiscType(saleWay_).caption());
        r->setItem("FVipAccType", static_cast<int16_t>(cmbPointType.listIndex() < 0 ? 0 : cmbPointType.listIndex()));
        r->setItem("FAccFlag", static_cast<int16_t>(chkPoint.checked() ? 1 : 0));
        r->setItem("FSavingFlag", static_cast<int16_t>(chkStore.checked() ? 1 : 0));
        r->setItem("FOperDate", automation::Variant(vb::Clock::instance().now()));
        r->setItem("fuserid", loginUserId());
        r->setItem("_Setting", automation::Variant(settingsOfWindow()));
        // The discount rows go out with each save and are flagged as changed, unlike the point and
        // stored-value rows below.
        r->setItem("DiscTypeChg", static_cast<int16_t>(1));
        r->setItem("_Discount", automation::Variant(ReadSpreadRows(fpDisc)));
        r->setItem("PointWayChg", static_cast<int16_t>(pointRulesChanged_ ? 1 : 0));
        // An edit with untouched point rules leaves _Point out and sends PointWayChg as 0. A new
        // type sends its rows whatever the flag says, as nothing is stored for it yet.
        if (editMode_ == 1 || pointRulesChanged_) {
            if (pointWay_ == 0) {
                auto rows = ReadSpreadRows(fpPoint);
                // In way 0 the grid holds the rules by category, and this extra row with item_cls
                // 0 covers the remaining ones. An amount of 10 gives FVipAmt 10 and FVipNum 1, one
                // point per 10 spent. The cast drops decimals.
                auto others = lumo::Dictionary::create();
                others->setItem("FTypeId", itemId_);
                others->setItem("item_cls", 0);
                others->setItem("FVipAmt", static_cast<int32_t>(intCommAmt.value()));
                others->setItem("FVipNum", static_cast<int16_t>(1));
                rows->add(automation::Variant(others));
                r->setItem("_Point", automation::Variant(rows));
            } else if (pointWay_ == 1) {
                // Way 1 needs no grid: a single row with item_cls -1 holds the rule. Five points
                // for each 100 spent gives FVipAmt 100 and FVipNum 5.
                auto rows = lumo::Vector::create();
                auto spend = lumo::Dictionary::create();
                spend->setItem("FTypeId", itemId_);
                spend->setItem("item_cls", static_cast<int16_t>(-1));
                spend->setItem("FVipAmt", static_cast<int32_t>(intCountAmt.value()));
                spend->setItem("FVipNum", static_cast<int32_t>(IntPoint.value()));
                rows->add(automation::Variant(spend));
                r->setItem("_Point", automation::Variant(rows));
            }
        }
        // Follows the same rule as the points: an edit sends the stored-value rows only when they
        // were changed, a new type in either case.
        r->setItem("StoreValChg", static_cast<int16_t>(storedValueRulesChanged_ ? 1 : 0));
        if (editMode_ == 1 || storedValueRulesChanged_)
            r->setItem("_StoringVal", automation::Variant(ReadSpreadRows(fpStore)));
        record_ = r;
        auto tier = cardTypeTier();
        bool saved = false;
        {
            // The type as this save leaves it is what the window's next save
            // is written over: read in the same transaction.
            WriteUnit unit;
            if (editMode_ != 1) {
                // With the values as read beside the new ones, a change by another clerk can be
                // noticed; the update is then refused with RecordChangedError, handled below.
                if (asRead_) r->setItem(host::RecordAsReadKey, automation::Variant(asRead_));
                // The stored row is still under its old code. Changing 01 to 02 sends FTypeId_old
                // 01 and FTypeId 02.
                if (iptNumber.text() != loadedNumber_) r->setItem("FTypeId_old", loadedNumber_);
                saved = tier->call("Update", automation::Variant(r)).toBool();
            } else {
                saved = tier->call("Create", automation::Variant(r)).toBool();
            }
            if (saved) {
                // Read back under the code now in the box, because the save may have changed it. A
                // refused save skips this and keeps the earlier asRead_.
                automation::Variant detail = tier->call("GetDetail", vb::Trim(iptNumber.text()));
                asRead_ = std::dynamic_pointer_cast<lumo::Dictionary>(detail.isObject() ? detail.toObject() : nullptr);
            }
            unit.commit();
        }
        if (editMode_ != 1) {
            // A refused save leaves the type under the code it had.
            if (saved) itemId_ = iptNumber.text();
        } else {
            showPage(0);
            focusOn(iptNumber);
        }
        loadedNumber_ = iptNumber.text();
        return saved;
    } catch (const automation::AutomationError& e) {
        // Refused over another clerk's change: the window keeps what was typed.
        if (e.number() == host::RecordChangedError) ZarVBF::XWF::global().alert(host::RecordChangedText);
        else ZarVBF::XWF::global().handleError(e);
        // Returning false makes saveTypedType stop before the report, so the opener does not
        // refresh for a save that did not happen.
        return false;
    }
}

}  // namespace QelMCBaseData
