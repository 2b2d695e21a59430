#include "frmMCEdit.h"

#include <utility>

#include "FormValues.h"
#include "IdNumberBirthDate.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "MemberCardList.h"
#include "QelMCBaseData/ModuleProcedures.h"
#include "QelMCardManage/AppProperties.h"
#include "QelMCardManage/HeadOfficeLink.h"
#include "QelMCardManage/HeadOfficeReplay.h"
#include "QelMCardManage/Hundredths.h"
#include "QelMCardManage/PublicFunctions.h"
#include "QelMCardManage/SqlText.h"
#include "ZarGLNameListLib2/AttachNameList.h"
#include "ZarVBF/XWF.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "host/DataSourceGlobal.h"
#include "host/ProxyGlobal.h"
#include "host/TextColumns.h"
#include "host/TypedReferences.h"
#include "lumo/Vector.h"
#include "sqltext/SqlText.h"
#include "ui/Application.h"
#include "ui/FormLayout.h"
#include "ui/Keyboard.h"
#include "vb/Clock.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

namespace {

using QelMCardManage::SqlString;

enum Kind { Date = 0, Text = 1, AmountField = 2, Number = 3, List = 8 };

struct Field {
    const char* caption;
    int kind;
    int maxLength;    // 0: none
    const char* key;  // the text's record key ("" none)
    const char* idKey;
    const char* numberKey;
    const char* nameKey;
    int lookupClass;  // 0: no lookup
    bool visible;
};

// The 31 boxes of the editor, by index.
const Field Fields[] = {
    {"会员卡号*", Text, 20, "FCardId", "", "", "", 0, true},
    {"卡面卡号*", Text, 20, "FCardFlowno", "", "", "", 0, true},
    {"卡 类 别*", Text, 0, "FCardTypeName", "FCardType", "FCardType", "FCardTypeName", 51, true},
    {"姓    名", Text, 20, "FVipName", "", "", "", 0, true},
    {"有效期从", Date, 0, "FVipStartDate", "", "", "", 0, true},
    {"到", Date, 0, "FVipEndDate", "", "", "", 0, true},
    {"当前金额", AmountField, 0, "FResidualAmt", "", "", "", 0, true},
    {"卡 状 态", List, 0, "", "", "", "", 0, true},
    {"业 务 员", Text, 0, "FSalesman", "FOrderID", "FSalesmanNum", "FSalesman", 3, true},
    {"限用次数", Number, 0, "FUseNum", "", "", "", 0, true},
    {"会    费", AmountField, 0, "FVipTax", "", "", "", 0, true},
    {"入会日期", Date, 0, "FOperDate", "", "", "", 0, true},
    {"性    别", List, 0, "FVipSex", "", "", "", 0, true},
    {"出生日期", Date, 0, "", "", "", "", 0, true},
    {"婚姻状况", List, 0, "marriage", "", "", "", 0, true},
    {"手    机", Text, 20, "mobile", "", "", "", 0, true},
    {"固定电话", Text, 16, "FVipTel", "", "", "", 0, true},
    {"工作单位", Text, 40, "company", "", "", "", 0, true},
    {"电子邮件", Text, 30, "FVipEmail", "", "", "", 0, true},
    {"证 件 号", Text, 18, "FSocialId", "", "", "", 0, true},
    {"联系地址", Text, 40, "FVipAdd", "", "", "", 0, true},
    {"邮政编码", Text, 10, "FVipZip", "", "", "", 0, true},
    {"收入范围", Text, 0, "FSalaryName", "FSalaryLevel", "FSalaryNumber", "FSalaryName", 616, false},
    {"文化程度", Text, 0, "FEducation", "degree", "FEduNumber", "FEducation", 23, true},
    {"爱    好", Text, 50, "favor", "", "", "", 0, true},
    {"备    注", Text, 20, "memo", "", "", "", 0, true},
    {"民        族", Text, 0, "FNation", "nation", "FNationNumber", "FNation", 611, false},
    {"有效期从", Date, 0, "", "", "", "", 0, false},
    {"当前积分", AmountField, 0, "", "", "", "", 0, true},
    {"匹配客户", Text, 0, "FCustName", "FCustID", "FCustNum", "FCustName", 1, false},
    {"发 卡 店", Text, 40, "", "", "", "", 0, false},
};
constexpr int BoxCount = 31;

// The pop-up name list's list type for a lookup box, by its lookup class
// (the name list uses the same class).
int nameListType(int lookupClass) {
    switch (lookupClass) {
        case 51: return 18;  // card types
        case 3: return 1;    // salesmen
        case 1: return 1;    // customers
        default: return 2;   // education, nation, income range
    }
}

// Where a lookup box's records come from, by its lookup class: the item
// classes, and the auxiliary data (education, nation, income range).
std::optional<host::LookupSource> lookupSourceOf(int lookupClass) {
    switch (lookupClass) {
        case 0: return std::nullopt;
        case 23:
        case 611:
        case 616: return host::LookupSources::subMessages(lookupClass);
        default: return host::LookupSources::itemClass(lookupClass);
    }
}

automation::Variant valueOf(const lumo::Dictionary& record, const std::string& key) {
    return !key.empty() && record.lookup(key) ? record.item(key) : automation::Variant();
}

// A record value as the box shows it: dates as "yyyy-MM-dd".
std::string shownText(const automation::Variant& v) {
    if (v.isDate()) return vb::Format(v, "yyyy-mm-dd");
    return v.textOrEmpty();
}

std::string statusItem(const std::string& name, const std::string& code) {
    std::string item = name;
    for (int n = columnsOf(name); n < 35; ++n) item += ' ';
    return item + "|" + code;
}

std::string today() { return vb::Format(automation::Variant(vb::Clock::instance().now()), "yyyy-mm-dd"); }

}  // namespace

frmMCEdit::frmMCEdit() : Form("frmMCEdit") {
    setCaption("会员卡");
    setKeyPreview(true);
    for (int i = 0; i < BoxCount; ++i) {
        auto& b = add<ui::InputTool>("InputTool", i);
        InputTool_.push_back(&b);
        b.setCaption(Fields[i].caption);
        b.setInputKind(Fields[i].kind);
        if (Fields[i].maxLength > 0) b.setMaxLength(Fields[i].maxLength);
        b.setPopButton(Fields[i].lookupClass != 0);
        b.setVisible(Fields[i].visible);
        if (Fields[i].kind == AmountField) {
            b.setFormat("0.00");
            // No more than the card's arithmetic counts to the cent.
            b.setRange(0, static_cast<double>(QelMCardManage::kMostHundredths) / 100);
            b.setText("0.00");
        }
    }
    box(9).setRange(0, 999999);
    // "到" is read with the box before it: the refusals name it whole.
    box(5).setFieldName("有效期到");
    box(9).setFormat("999,999");
    box(9).setText("999999");
    box(13).setText(NoBirthDate);
    box(30).setEnabled(false);
    for (int i = 0; i <= 3; ++i) lblCpt_.push_back(&add<ui::Label>("lblCpt", i));
    lblCpt_[0]->setCaption("基本信息");
    lblCpt_[1]->setCaption("会员信息");
    lblCpt_[2]->setCaption("密    码");
    lblCpt_[3]->setCaption("确认密码");
    for (ui::TextBox* pwd : {&txtPwd, &txtConfirmPsw}) {
        pwd->setPasswordChar("*");
        pwd->setMaxLength(6);
        pwd->setEnabled(false);
    }
    chkContinue.setCaption("连续新增(&A)");
    cmdSave.setCaption("确定(&O)");
    cmdCancel.setCaption("取消(&C)");
    layOut();

    onLoad([this] { formLoad(); });
    onKeyPress([](int& key) {
        if (key != 13) return;
        key = 0;
        ui::SendKeys("{TAB}");
    });
    for (int i = 0; i < BoxCount; ++i) {
        ui::InputTool& b = box(i);
        b.onChange([this, i] { boxChanged(i); });
        b.onGotFocus([this, i] { boxEntered(i); });
        b.onValidate([this, i](bool& cancel) { boxValidate(i, cancel); });
        b.onKeyDown([this, i](int& keyCode, int) {
            if (keyCode == 118) openLookup(i);
        });
        b.on("LookUp", [this, i](std::span<automation::Variant>) { openLookup(i); });
        b.on("ButtonClick", [this, i](std::span<automation::Variant>) { openLookup(i); });
        if (i <= 1)
            b.onKeyPress([](int& key) {
                bool letter = (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z');
                if (!letter && !(key >= '0' && key <= '9') && key != 8) key = 0;
            });
    }
    adoMC.onWillMove([this](int, int& status) { willMove(status); });
    adoMC.onMoveComplete([this](int, int status) { moveComplete(status); });
    cmdSave.onClick([this] { saveClicked(); });
    // 取消 waits on no box's check of what it holds: a lookup box showing a
    // text it refused is asked about with the rest of what was typed.
    cmdCancel.setCausesValidation(false);
    cmdCancel.onClick([this] { unload(); });
    // A card typed and not saved is asked about before a close (取消, q, the
    // close box) or a move to another card drops it.
    guardTypedWork({
        // A new card's password counts as typed as well (its boxes start empty).
        .holds =
            [this] {
                return modified_ || (editMode_ == 1 && (!txtPwd.text().empty() || !txtConfirmPsw.text().empty()));
            },
        .save = [this] { return saveTypedCard(); },
        .drop = [this] { forgetTyping(); },
        .question = "当前数据已修改，是否保存？",
    });
    onQueryUnload([this](bool&, int) {
        if (!nameList_) return;
        try {
            nameList_->call("Detach");
        } catch (const automation::AutomationError&) {
            // A list that cannot let go of the box goes with the window.
            automation::DropError(automation::Dropped::Cleanup);
        }
        nameList_ = nullptr;
    });
}

// The visible fields three to a row in their two groups, each under its
// title: the card (fields 0 to 11, the points and the password boxes), then
// the member (12 to 21 and 23 to 25); the buttons below, with the continue
// box of a new card or the navigator of edit and issue at their left, in
// the designed 7335 x 5880.
void frmMCEdit::layOut() {
    constexpr int BoxWidth = 1300, Title = 1200, NavigatorWidth = 3000;
    ui::FormLayout layout;
    layout.field(*lblCpt_[0], Title).fields(3);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 28}) layout.field(box(i), BoxWidth);
    layout.field(*lblCpt_[2], txtPwd, BoxWidth).field(*lblCpt_[3], txtConfirmPsw, BoxWidth);
    layout.fields(1).field(*lblCpt_[1], Title).fields(3);
    for (int i : {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 24, 25}) layout.field(box(i), BoxWidth);
    // Tab goes through the fields as they read, the password boxes after
    // the card's fields: the first box is the card number, whatever the
    // card type opens.
    std::vector<ui::Control*> order;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 28}) order.push_back(&box(i));
    order.insert(order.end(), {&txtPwd, &txtConfirmPsw});
    for (int i : {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23, 24, 25}) order.push_back(&box(i));
    putFirstInTabOrder(order);
    adoMC.setWidth(NavigatorWidth);
    layout.buttons({&cmdSave, &cmdCancel}, {&chkContinue, &adoMC}).applyTo(*this, 7335, 5880);
    setBorderStyle(1);  // fixed single: the fields keep their places
    setStartUpPosition(ui::vbStartUpScreen);
}

std::optional<host::LookupSource> frmMCEdit::recordsOf(int index) {
    return index >= 0 && index < BoxCount ? lookupSourceOf(Fields[index].lookupClass) : std::nullopt;
}

void frmMCEdit::formLoad() {
    loading_ = true;
    // Each text box of the card holds no more than its column.
    for (int i = 0; i < BoxCount; ++i)
        if (Fields[i].kind == Text && Fields[i].maxLength > 0 && *Fields[i].key)
            host::limitToColumn(box(i), "T_Pos_VipRecord", Fields[i].key);
    host::limitToColumn(txtPwd, "T_Pos_VipRecord", "password");
    host::limitToColumn(txtConfirmPsw, "T_Pos_VipRecord", "password");
    // The boxes of dates and figures, by the columns they are saved to.
    using ColumnKind = host::ColumnBox::Kind;
    const struct {
        int box;
        const char* column;
        ColumnKind kind;
    } figures[] = {{4, "FVipStartDate", ColumnKind::Date}, {5, "FVipEndDate", ColumnKind::Date},
                   {11, "FOperDate", ColumnKind::Date},    {13, "birthday", ColumnKind::Date},
                   {9, "FUseNum", ColumnKind::Number},     {10, "FVipTax", ColumnKind::Number},
                   {28, "FAccNum", ColumnKind::Number}};
    for (const auto& f : figures) host::bindToColumn(box(f.box), "T_Pos_VipRecord", f.column, f.kind);
    // The boxes that take a record by typing its number or name.
    for (int i = 0; i < BoxCount; ++i)
        if (auto source = recordsOf(i)) host::bindToRecords(box(i), source->title);
    curCardID_ = itemID_;
    setupMode();
    fillFields();
    loading_ = false;
    cmlISIC.apply(*this);
}

void frmMCEdit::setDateText(int index, const std::string& text) {
    box(index).setInputKind(Text);
    box(index).setText(text);
    box(index).setInputKind(Date);
}

void frmMCEdit::setupMode() {
    for (auto* b : InputTool_) b->setDisplayStyle(2);
    automation::Variant now(vb::DateValue(vb::Clock::instance().now()));
    if (editMode_ == 1) {
        box(4).setMinDate(now);
        box(5).setMinDate(now);
    }
    fillStatusList(false);
    box(7).setListIndex(0);
    box(14).clearList();
    for (const char* m : {"未婚", "已婚", "离异"}) box(14).addItem(m);
    box(12).clearList();
    for (const char* s : {"男", "女"}) box(12).addItem(s);
    if (editMode_ == 1) {
        setCaption("会员卡-新增");
        cmdSave.setCaption("新增");
        chkContinue.setVisible(true);
        chkContinue.setValue(1);
        adoMC.setVisible(false);
        box(4).setText(today());
        box(5).setText(
            vb::Format(automation::Variant(vb::DateAdd("yyyy", 1, vb::Clock::instance().now())), "yyyy-mm-dd"));
        box(11).setText(today());
        return;
    }
    if (editMode_ != 2 && editMode_ != 4) return;
    setCaption(editMode_ == 2 ? "会员卡-修改" : "会员卡-发卡");
    cmdSave.setCaption("确定");
    adoMC.setVisible(true);
    chkContinue.setVisible(false);
    for (int i : editMode_ == 2 ? std::vector<int>{6, 28} : std::vector<int>{0, 1, 2, 6, 28, 4, 5})
        box(i).setEnabled(false);
    const std::string status = editMode_ == 2 ? "FCardStatus=0" : "FCardStatus=9";
    filter_ = filter_.empty() ? " " + status : filter_ + " and " + status;
    bindNavigationList();
}

void frmMCEdit::bindNavigationList() {
    try {
        automation::Variant list = memberCardTier()->call("GetList", filter_);
        navigation_ = list.isObject() ? std::dynamic_pointer_cast<ado::Recordset>(list.toObject()) : nullptr;
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);
        navigation_.reset();
    }
    if (!navigation_) return;
    if (!navigation_->eof()) navigation_->find("FCardId=" + sqltext::filterString(vb::Trim(curCardID_)));
    adoMC.setRecordset(navigation_);
}

void frmMCEdit::fillStatusList(bool full) {
    box(7).clearList();
    box(7).addItem(statusItem("正常", "0"));
    if (full) {
        box(7).addItem(statusItem("失效", "1 "));
        box(7).addItem(statusItem("挂失", "2 "));
        box(7).addItem(statusItem("作废", "3 "));
        box(7).addItem(statusItem("黑名单", "4"));
    }
    box(7).addItem(statusItem("未使用", "9"));
}

void frmMCEdit::fillFields() {
    asRead_ = editMode_ != 1 && info_ ? info_->cloneAll() : nullptr;
    if (editMode_ == 1) {
        box(2).setText(cardTypeName_);
        box(2).setItemId(cardTypeID_);
        box(2).setItemName(cardTypeName_);
        box(2).setItemNumber(cardTypeID_);
        applyCardType(cardTypeID_);
        readOnly_ = false;
    } else if (info_) {
        const lumo::Dictionary& r = *info_;
        for (int i = 0; i < BoxCount; ++i) {
            const Field& f = Fields[i];
            if (i == 6 || i == 7 || i == 13 || i == 28) continue;
            std::string text = shownText(valueOf(r, f.key));
            if (i <= 1 || i == 3 || (i >= 15 && i <= 21) || i == 24 || i == 25) text = vb::Trim(text);
            if (*f.key) {
                if (f.kind == Date) setDateText(i, text);
                else box(i).setText(text);
            }
            if (f.lookupClass) {
                automation::Variant id = valueOf(r, f.idKey);
                box(i).setItemId(id.isEmptyOrNull() ? std::string(i == 8 ? "0" : "") : id.textOrEmpty());
                box(i).setItemNumber(valueOf(r, f.numberKey).textOrEmpty());
                box(i).setItemName(valueOf(r, f.nameKey).textOrEmpty());
                // A record the card names that is gone since (a salesman
                // deleted) is shown as such, never as none, also while the
                // box shows numbers; left as it is, a save writes nothing of it.
                if (host::holdsRecord(box(i).itemId()) && vb::Trim(box(i).itemName()).empty()) {
                    box(i).setItemName(host::goneRecordMark());
                    if (vb::Trim(box(i).itemNumber()).empty()) box(i).setItemNumber(box(i).itemName());
                    box(i).setText(box(i).itemName());
                }
                loadedIds_[i] = idOrZero(i);
            }
        }
        txtPwd.setText(vb::Trim(valueOf(r, "password").textOrEmpty()));
        txtConfirmPsw.setText(txtPwd.text());
        curTypeID_ = valueOf(r, "FCardType").textOrEmpty();
        box(6).setText(vb::Format(
            automation::Variant(vb::Val(MemberCardCodec::DecryptAmount(valueOf(r, "FResidualAmt").textOrEmpty()))),
            "0.00"));
        box(28).setText(vb::Format(automation::Variant(vb::Val(valueOf(r, "cur_num").textOrEmpty())), "0.00"));
        box(5).setMinDate(valueOf(r, "FVipStartDate"));
        std::string birthday = shownText(valueOf(r, "birthday"));
        setDateText(13, birthday.empty() ? NoBirthDate : birthday);
        loadedStatus_ = vb::Trim(valueOf(r, "FCardStatus").textOrEmpty());
        int status = static_cast<int>(vb::Val(loadedStatus_));
        if (status != 0 && status != 9) {
            fillStatusList(true);
            box(7).setListIndex(status);
        } else {
            fillStatusList(false);
            box(7).setListIndex(status == 0 ? 0 : 1);
        }
        readOnly_ = vb::Val(valueOf(r, "FDeleted").textOrEmpty()) != 0 || (status != 0 && status != 9);
        applyFieldLocks(false, readOnly_ ? BoxCount - 1 : 11);
    }
    snapshot_ = takeSnapshot();
    cmdSave.setEnabled(false);
}

void frmMCEdit::readCardRecord() {
    try {
        if (auto card = storedCard(*memberCardTier())) info_ = card;
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);
    }
}

std::shared_ptr<lumo::Dictionary> frmMCEdit::storedCard(automation::Object& tier) {
    automation::Variant list = tier.call("GetList", "FCardId = " + SqlString(curCardID_), "", true);
    auto rows = list.isObject() ? std::dynamic_pointer_cast<lumo::Vector>(list.toObject()) : nullptr;
    if (!rows || rows->count() == 0) return nullptr;
    return std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject());
}

void frmMCEdit::applyCardType(const std::string& typeId) {
    if (typeId.empty()) return;
    std::shared_ptr<lumo::Dictionary> type;
    try {
        auto tier = host::ProxyGlobal::instance()->createInstance("QelMMCBaseData.VIPMaintain");
        tier->let("BaseNumber", automation::Variant("51"));
        automation::Variant detail = tier->call("GetDetail", box(2).itemId());
        type = detail.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(detail.toObject()) : nullptr;
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);
    }
    if (!type) {
        savingFlag_ = accFlag_ = false;
    } else {
        box(9).setText(std::to_string(static_cast<int64_t>(vb::Val(valueOf(*type, "FLimiteCount").textOrEmpty()))));
        savingFlag_ = vb::Val(valueOf(*type, "FSavingFlag").textOrEmpty()) == 1;
        accFlag_ = vb::Val(valueOf(*type, "FAccFlag").textOrEmpty()) == 1;
    }
    applyFieldLocks(true, 0);
}

void frmMCEdit::applyFieldLocks(bool enable, int last) {
    if (last >= 1) {
        for (int i = 0; i < BoxCount; ++i) box(i).setEnabled(i <= last ? enable : !enable);
    }
    box(30).setEnabled(false);
    box(29).setEnabled(!QelMCardManage::SharesCardsWithHeadOffice());
    if (readOnly_) return;
    if (editMode_ == 1) {
        for (ui::Control* c :
             std::initializer_list<ui::Control*>{&txtPwd, &txtConfirmPsw, lblCpt_[2], lblCpt_[3], &box(6)})
            c->setEnabled(savingFlag_);
        box(28).setEnabled(accFlag_);
    } else if (editMode_ == 2) {
        for (int i : {3, 8, 10, 11}) box(i).setEnabled(true);
        box(28).setEnabled(false);
        box(7).setEnabled(box(7).listIndex() == 1);
    } else if (editMode_ == 4) {
        box(28).setEnabled(false);
        for (int i : {8, 10, 11, 3}) box(i).setEnabled(true);
        if (loading_) box(9).setEnabled(vb::Val(box(9).text()) == 0);
        box(7).setListIndex(0);
    }
}

void frmMCEdit::clearFields() {
    for (int i = 0; i < BoxCount; ++i) {
        if (i == 13) setDateText(13, NoBirthDate);
        else if (Fields[i].kind == Date) box(i).setText(today());
        else if (Fields[i].kind != List) box(i).setText("");
    }
    txtPwd.setText("");
    txtConfirmPsw.setText("");
    savingFlag_ = false;
    loading_ = true;
    fillFields();
    loading_ = false;
    if (box(0).enabled()) box(0).setFocus();
}

std::string frmMCEdit::takeSnapshot() {
    std::string s;
    for (auto* b : InputTool_) s += "," + b->text();
    return s;
}

void frmMCEdit::boxChanged(int index) {
    if (index == 4 && vb::IsDate(automation::Variant(box(4).text()))) box(5).setMinDate(box(4).dateValue());
    // Filling the boxes from a record is no change by the user.
    if (loading_ || showingNumber_) return;
    if (index == 2 && box(2).itemId() != curTypeID_) {
        applyCardType(box(2).itemId());
        curTypeID_ = box(2).itemId();
    }
    if (takeSnapshot() != snapshot_) {
        modified_ = true;
        cmdSave.setEnabled(true);
    }
    applyFieldLocks(true, 0);
}

void frmMCEdit::boxEntered(int index) {
    if (index == 13 && box(13).text().empty()) setDateText(13, NoBirthDate);
    const int itemClass = Fields[index].lookupClass;
    if (itemClass == 0) return;
    auto& b = box(index);
    ZarGLNameListLib2::attachNameList(
        nameList_, b, {itemClass, "", true, nameListType(itemClass), true}, [this](automation::Object& list) {
            list.events().connect("ReturnName", [this](std::span<automation::Variant> a) { nameReturned(a); });
        });
    // The clerk edits the item's number; leaving the box shows the name
    // again. Swapping what the box shows is no change of the card.
    showingNumber_ = true;
    b.setText(b.itemNumber());
    showingNumber_ = false;
    b.setSelStart(0);
    b.setSelLength(static_cast<int>(b.text().size()));
}

void frmMCEdit::nameReturned(std::span<automation::Variant> args) {
    auto* b = dynamic_cast<ui::InputTool*>(activeControl());
    if (!b || args.size() < 3) return;
    b->setItemId(args[0].textOrEmpty());
    b->setItemNumber(args[1].textOrEmpty());
    b->setItemName(args[2].textOrEmpty());
    b->setText(args[2].textOrEmpty());
}

void frmMCEdit::openLookup(int index) {
    const int itemClass = Fields[index].lookupClass;
    if (itemClass == 0) return;
    try {
        automation::ObjectPtr answer = ShowItemLookup(itemClass, box(index).text(), "");
        if (!answer) return;
        ui::DoEvents();
        if (!answer->get("ReturnOK").toBool()) return;
        automation::Variant picked = answer->get("ReturnObject");
        if (!picked.isObject()) return;
        auto& b = box(index);
        if (itemClass == 51) {
            auto rows = std::dynamic_pointer_cast<lumo::Vector>(picked.toObject());
            auto type = rows && rows->count() > 0
                            ? std::dynamic_pointer_cast<lumo::Dictionary>(rows->item(1).toObject())
                            : nullptr;
            if (!type) return;
            b.setItemName(vb::Trim(valueOf(*type, "type_name").textOrEmpty()));
            b.setItemId(vb::Trim(valueOf(*type, "FTypeId").textOrEmpty()));
            b.setItemNumber(b.itemId());
            box(9).setText(std::to_string(static_cast<int64_t>(vb::Val(valueOf(*type, "FLimiteCount").textOrEmpty()))));
            savingFlag_ = vb::Val(valueOf(*type, "FSavingFlag").textOrEmpty()) == 1;
            accFlag_ = vb::Val(valueOf(*type, "FAccFlag").textOrEmpty()) == 1;
            b.setText(b.itemName());
        } else {
            automation::Object& item = *picked.toObject();
            b.setItemName(item.get("Name").textOrEmpty());
            b.setItemId(item.get("ItemID").textOrEmpty());
            b.setItemNumber(item.get("Number").textOrEmpty());
            b.setText(b.itemName());
        }
    } catch (const automation::AutomationError&) {
        // A lookup that fails leaves the box as it was.
        automation::DropError(automation::Dropped::Convenience);
    }
}

double frmMCEdit::numberOf(int index) {
    std::string t;
    for (char c : box(index).text())
        if (c != ',') t += c;
    return vb::Val(t);
}

std::string frmMCEdit::idOrZero(int index) {
    if (box(index).text().empty()) return "0";
    return std::to_string(static_cast<int64_t>(vb::Val(box(index).itemId())));
}

bool frmMCEdit::referenceChanged(int index) {
    if (editMode_ == 1) return true;
    const auto loaded = loadedIds_.find(index);
    return loaded == loadedIds_.end() || loaded->second != idOrZero(index);
}

std::string frmMCEdit::statusCode() {
    const std::string t = box(7).text();
    size_t bar = t.find('|');
    return bar == std::string::npos ? t : t.substr(bar + 1);
}

void frmMCEdit::willMove(int& status) {
    if (!mayDropTypedWork()) {
        status = ui::DataNavigator::adStatusCancel;
        return;
    }
    if (cmdCancel.visible() && cmdCancel.enabled() && isLoaded() && visible()) cmdCancel.setFocus();
    ui::DoEvents();
}

void frmMCEdit::moveComplete(int status) {
    if (status != ui::DataNavigator::adStatusOK || !navigation_) return;
    // A move while the editor loads (its navigator taking its list) leaves
    // it loading: what the load fills in after is no typing.
    const bool wasLoading = loading_;
    try {
        if (navigation_->eof() || navigation_->bof()) return;
        const std::string shown = curCardID_;
        curCardID_ = navigation_->value("FCardId").textOrEmpty();
        if (curCardID_.empty()) return;
        // A card another clerk deleted since the list was read is not
        // moved to: the editor stays on the card it shows, which a save
        // then changes, and the clerk is told why it did not move.
        std::shared_ptr<lumo::Dictionary> card;
        bool read = false;
        try {
            card = storedCard(*memberCardTier());
            read = true;
        } catch (const automation::AutomationError& e) {
            ZarVBF::XWF::global().handleError(e);
        }
        if (!card) {
            const std::string gone = std::exchange(curCardID_, shown);
            if (read) ZarVBF::XWF::global().alert("会员卡【" + vb::Trim(gone) + "】已被其他用户删除。");
            return;
        }
        loading_ = true;
        info_ = card;
        fillFields();
        cmdSave.setEnabled(false);
        modified_ = false;
        loading_ = wasLoading;
        if (box(3).enabled() && isLoaded() && visible()) box(3).setFocus();
        ui::DoEvents();
    } catch (const automation::AutomationError&) {
        loading_ = wasLoading;
    }
}

void frmMCEdit::reportSaved() {
    if (!returnInformation_) return;
    returnInformation_->setReturnOK(true);
    returnInformation_->setModified(true);
    returnInformation_->setReturnValue(automation::Variant(vb::Trim(box(0).text())));
    returnInformation_->fireChanged();
}

bool frmMCEdit::lookupBoxesHoldTheirText() {
    for (int i = 0; i < BoxCount; ++i) {
        auto& b = box(i);
        // The customer box is matched by its own check as it is left.
        if (i == 29 || !recordsOf(i) || !b.popButton() || vb::Trim(b.text()).empty()) continue;
        if (b.text() != b.itemName() && !takeTypedRecord(i)) {
            if (b.enabled() && b.visible()) b.setFocus();
            return false;
        }
    }
    return true;
}

bool frmMCEdit::saveTypedCard() {
    waitsForHeadOffice_ = false;
    if (!lookupBoxesHoldTheirText() || !validateInput() || !saveCard()) return false;
    reportSaved();
    forgetTyping();
    return true;
}

void frmMCEdit::forgetTyping() {
    modified_ = false;
    // A new card's password went with the card: nothing of it stays typed.
    if (editMode_ == 1) {
        txtPwd.setText("");
        txtConfirmPsw.setText("");
    }
}

void frmMCEdit::editIssuedCard() {
    // The card issued is in use now: the editor stays on it as its editor, so
    // that a next save changes it and never issues it a second time. Its
    // navigator, over the cards still to issue, goes.
    editMode_ = 2;
    setCaption("会员卡-修改");
    adoMC.setVisible(false);
    loadedStatus_ = asRead_ ? vb::Trim(valueOf(*asRead_, "FCardStatus").textOrEmpty()) : vb::Trim(statusCode());
    applyFieldLocks(false, readOnly_ ? BoxCount - 1 : 11);
}

void frmMCEdit::saveClicked() {
    try {
        waitsForHeadOffice_ = false;
        if (!lookupBoxesHoldTheirText() || !validateInput() || !saveCard()) return;
        reportSaved();
        // A save that leaves the editor open (the next card, this one again, the card issued) says it stood.
        if ((editMode_ != 1 || chkContinue.checked()) && !waitsForHeadOffice_) tellSaved();
        if (editMode_ == 1) {
            if (!chkContinue.checked()) {
                forgetTyping();
                unload();
                return;
            }
            clearFields();
            setupMode();
        } else if (editMode_ == 2) {
            std::string saved = vb::Trim(box(0).text());
            automation::Variant list = memberCardTier()->call("GetList", filter_);
            navigation_ = list.isObject() ? std::dynamic_pointer_cast<ado::Recordset>(list.toObject()) : nullptr;
            if (navigation_ && !navigation_->eof()) {
                loading_ = true;
                navigation_->find("FCardId = " + sqltext::filterString(saved));
                adoMC.setRecordset(navigation_);
                loading_ = false;
            }
            box(7).setEnabled(box(7).listIndex() == 1);
        } else if (editMode_ == 4) {
            editIssuedCard();
        }
        modified_ = false;
        snapshot_ = takeSnapshot();
        cmdSave.setEnabled(false);
    } catch (...) {
        loading_ = false;
        ZarVBF::XWF::global().handleError(automation::TrapError());
    }
}

}  // namespace QelMCBaseData
