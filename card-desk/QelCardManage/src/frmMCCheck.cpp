/*
 * Lists the edits of member records that wait for approval and sends the marked ones to the check
 * tier. A query loads two collections, the pending edits and the current records, and the two are
 * matched by card number, both for the grid's comparison and for the boxes of a clicked row. The
 * marks live only in the grid's first column, which the click, the select-all box and the approval
 * share. After an approval the marked rows leave the grid while the collections stay whole, so a
 * row is matched to its edit by key and not by position.
 */
#include "frmMCCheck.h"

#include <array>
#include "DeskFormValues.h"

#include "QelMCBaseData/GridProcedures.h"
#include "QelMCardManage/CheckMaintain.h"
#include "QelMCardManage/SqlText.h"
#include "SaveOutcome.h"
#include "automation/ErrorTrap.h"
#include "host/NoticeGlobal.h"
#include "host/ProxyGlobal.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/FormLayout.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Strings.h"

namespace QelCardManage {

namespace {

using QelMCardManage::SqlString;

// Grid columns count from 1 in the order of kFields: chk is column 1 and FCardId column 6. Moving
// a field there means changing these numbers, and the 16 in pendingOfRow() that reads FFlowId.
constexpr int ColMark = 1;
constexpr int ColCardId = 6;
constexpr int32_t Red = 255;

// This list and the five after it run in parallel, one entry for each grid column, so a column is
// added or removed at the same place in all of them.
constexpr const char* kCaptions =
    "A,行号,分店机构,编辑日期,卡类型,会员卡号,卡面卡号,姓名,卡状态,限用次数,会费,入会日期,有效期从,有效期至,业务员,"
    "流水号";
constexpr const char* kFields =
    "chk,index,FBranchno,FModifyDate,type_name,FCardId,FCardFlowno,FVipName,status_name,"
    "limit_use,FVipTax,FOperDate,FVipStartDate,FVipEndDate,salesman,FFlowId";
constexpr const char* kWidths = "3,5,10,10,10,10,10,10,10,10,10,10,10,10,10,10";
constexpr const char* kCellTypes = "10,13,1,0,1,1,1,1,1,1,13,0,0,0,1,13";
// Only the last column, FFlowId, is hidden: it carries the key of the row's edit and is there for
// the code, not for the user.
constexpr const char* kHidden = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1";
constexpr const char* kLocked = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

// The condition boxes: caption and, for the text boxes, the column they test.
struct ConditionBox {
    // The index in the iptCon control array, which conditionText() and initApprovalForm() use as
    // plain numbers; renumbering a box means changing them as well.
    int index;
    const char* caption;
    const char* column;  // nullptr: a list or the date box
};
constexpr ConditionBox kConditions[] = {
    {0, "会员卡号：", "FCardId"}, {1, "姓名：", "FVipName"},      {2, "编辑日期：", nullptr}, {3, "", nullptr},
    {4, "卡状态：", nullptr},     {5, "分店机构：", "FBranchno"}, {6, "手机：", "mobile"},
};

// The comparisons of the date condition: only these reach the SQL.
constexpr std::array<const char*, 6> kComparisons = {"=", ">", "<", ">=", "<=", "<>"};
// The part after the bar must be spelled as in kComparisons, or conditionText() drops the date
// condition without a word.
constexpr std::array<const char*, 6> kComparisonItems = {
    "等于                              |=",  "大于                              |>",
    "小于                              |<",  "大于等于                          |>=",
    "小于等于                          |<=", "不等于                            |<>"};
constexpr std::array<const char*, 6> kStatusItems = {
    "正常                               |0", "失效                               |1",
    "挂失                               |2", "作废                               |3",
    "黑名单                             |4", "未使用                             |9"};

// The position of an entry is also the index of its box in iptMember; rowClicked() relies on this
// to pair each box with its field.
constexpr std::array<std::pair<const char*, const char*>, 15> kMemberBoxes = {{
    {"性别：", "FVipSex"},
    {"出生日期：", "birthday"},
    {"婚姻状况：", "marriage"},
    {"手机：", "mobile"},
    {"固定电话：", "FVipTel"},
    {"工作单位：", "company"},
    {"E_Mail：", "FVipEmail"},
    {"证件号：", "FSocialId"},
    {"联系地址：", "FVipAdd"},
    {"邮政编码：", "FVipZip"},
    {"收入水平：", "FSalaryLevel"},
    {"文化程度：", "degree"},
    {"爱好：", "favor"},
    {"备注：", "memo"},
    {"民族：", "nation"},
}};

// The code after the first "|" of a list item (the whole text when there is none).
std::string codeOf(const std::string& text) {
    const auto bar = text.find('|');
    return bar == std::string::npos ? text : text.substr(bar + 1);
}

// Raises when no tier object can be had, so callers need no null check but must call it inside a
// try block.
std::shared_ptr<QelMCardManage::CheckMaintain> checkTier() {
    auto tier = host::ProxyGlobal::instance()->create<QelMCardManage::CheckMaintain>("QelMCardManage.CheckMaintain");
    if (!tier) automation::raise(automation::err::ObjectNotSet, "frmMCCheck");
    return tier;
}

}  // namespace

frmMCCheck::frmMCCheck() : Form("frmMCCheck") {
    setCaption("会员档案审核");
    for (const auto& box : kConditions) add<ui::InputTool>("iptCon", box.index).setCaption(box.caption);
    for (size_t i = 0; i < kMemberBoxes.size(); ++i) {
        auto& box = add<ui::InputTool>("iptMember", static_cast<int>(i));
        box.setCaption(kMemberBoxes[i].first);
        // The boxes only show the current record; nothing typed here could reach the approval.
        box.setLocked(true);
    }
    cmdQuery.setCaption("查询");
    cmdCheck.setCaption("审核");
    cmdCancel.setCaption("取消(&c)");
    // The conditions three to a row (the date's comparison and the date side
    // by side), the select-all mark over the grid's mark column, the member
    // data of the clicked row under the grid.
    ui::FormLayout layout;
    layout.fields(3).field(iptCon[0]).field(iptCon[1]).field(iptCon[2], 1300).beside(iptCon[3], 1400);
    layout.field(iptCon[4]).field(iptCon[5]).field(iptCon[6]).beside(cmdQuery);
    layout.fields(1).field(chkSel, 345).fill(fpCardList);
    layout.group(frmAttr, [this](ui::FormLayout& g) {
        g.fields(3);
        for (int i : iptMember.indices()) g.field(iptMember[i]);
    });
    layout.buttons({&cmdCheck, &cmdCancel}).applyTo(*this);
    // Tab goes through the conditions first, as they read, then the list.
    std::vector<ui::Control*> order;
    for (int i : iptCon.indices()) order.push_back(&iptCon[i]);
    order.insert(order.end(), {&cmdQuery, &chkSel, &fpCardList});
    putFirstInTabOrder(order);
    onLoad([this] { initApprovalForm(); });
    cmdQuery.onClick([this] { queryPending(conditionText()); });
    cmdCheck.onClick([this] { approve(); });
    cmdCancel.onClick([this] { unload(); });
    chkSel.onClick([this] { markAll(chkSel.value() == 1); });
    fpCardList.onCellClick([this](int col, int row) { rowClicked(col, row); });
    onUnload([this](bool&) {
        m_vecPending = nullptr;
        m_vecCurrent = nullptr;
    });
}

void frmMCCheck::initApprovalForm() {
    for (int i : iptCon.indices()) iptCon[i].setFrameStyle(2);
    for (int i : iptMember.indices()) iptMember[i].setFrameStyle(2);
    auto& comparison = iptCon[2];
    comparison.setInputKind(ui::InputTool::ListKind);
    // The blank item lets the user search without a date: its code is empty and matches none of
    // the allowed comparisons.
    comparison.addItem("");
    for (const char* item : kComparisonItems) comparison.addItem(item);
    auto& date = iptCon[3];
    date.setInputKind(ui::InputTool::DateKind);
    // Preset to today, but without effect until a comparison is chosen.
    date.setText(vb::Format(automation::Variant(vb::Today()), "yyyy-mm-dd"));
    auto& status = iptCon[4];
    status.setInputKind(ui::InputTool::ListKind);
    for (const char* item : kStatusItems) status.addItem(item);
    std::string fields = kFields;
    QelMCBaseData::SetupSpreadColumns(fpCardList, kCaptions, fields, kWidths, kCellTypes, kHidden, kLocked);
    // The grid is read-only; the marks change through the clicks below.
    fpCardList.setCol(-1);
    // With column and row both at -1 the grid addresses all its cells, so the lock below covers
    // the whole grid.
    fpCardList.setRow(-1);
    fpCardList.setAddressedFormat("Lock", true);
}

// Each filled box adds one piece that starts with " and ", and a blank one adds nothing, so the
// result can be empty and is meant to follow a condition that already stands. With only ">="
// chosen beside the preset date, the result is a single piece on FModifyDate.
std::string frmMCCheck::conditionText() const {
    std::string condition;
    // For the text boxes only (0, 1, 5 and 6): the others have a null column, which must not be
    // added to a string. Trimming only decides whether the box is blank; the value itself goes in
    // as typed.
    auto textCondition = [&](int index) {
        const std::string text = iptCon[index].text();
        for (const auto& box : kConditions)
            if (box.index == index && !vb::Trim(text).empty())
                condition += std::string(" and ") + box.column + " =" + SqlString(text);
    };
    textCondition(0);
    textCondition(1);
    const std::string comparison = vb::Trim(codeOf(iptCon[2].text()));
    // The operator stands in the SQL outside any quoted value, so it is used only when it equals
    // one of the fixed comparisons. These all differ, so at most one piece is added.
    for (const char* allowed : kComparisons)
        if (comparison == allowed) condition += " and FModifyDate " + comparison + SqlString(iptCon[3].text());
    const std::string status = vb::Trim(codeOf(iptCon[4].text()));
    if (!status.empty()) condition += " and FCardStatus =" + SqlString(status);
    textCondition(5);
    textCondition(6);
    return condition;
}

void frmMCCheck::queryPending(const std::string& condition) {
    try {
        auto tier = checkTier();
        m_vecPending = std::dynamic_pointer_cast<lumo::Vector>(tier->getList(condition));
        m_vecCurrent = std::dynamic_pointer_cast<lumo::Vector>(tier->getRalCurMCInfo());
    } catch (...) {
        automation::TrapError();
        host::NoticeGlobal::instance()->showError(automation::Variant(), automation::Variant());
        // The grid keeps its rows when the query fails.
        return;
    }
    // Emptied before the null check, so a tier answer that is not a Vector leaves an empty grid
    // and not the rows of the last query.
    fpCardList.setMaxRows(0);
    if (!m_vecPending) return;
    // Each row carries the key of its edit, and is compared with its own card's current record.
    auto compare = lumo::Vector::create();
    for (int32_t i = 1; i <= m_vecPending->count(); ++i) {
        auto edit = std::dynamic_pointer_cast<lumo::Dictionary>(m_vecPending->item(i).toObject());
        // The grid has no column for FEditID. Its value goes into FFlowId, the hidden last column,
        // where pendingOfRow() reads it back.
        edit->setItem("FFlowId", edit->item("FEditID"));
        auto current = currentOfCard(edit->item("FCardId").textOrEmpty());
        // An edit whose card has no current record gets an empty dictionary, because compare must
        // stay in step with m_vecPending, item for item.
        compare->add(automation::Variant(current ? current : lumo::Dictionary::create()));
    }
    QelMCBaseData::FillSpreadFromCollection(fpCardList, m_vecPending, compare);
    // A query starts with nothing marked.
    markAll(false);
    if (chkSel.value() != 0) chkSel.setValue(0);
}

bool frmMCCheck::hasMarkedRow() const {
    for (int r = 1; r <= fpCardList.maxRows(); ++r)
        if (fpCardList.cellValue(ColMark, r) == "1") return true;
    return false;
}

void frmMCCheck::markAll(bool marked) {
    for (int r = 1; r <= fpCardList.maxRows(); ++r) fpCardList.setText(ColMark, r, automation::Variant(marked ? 1 : 0));
}

// Finds the edit by its key, because several edits can wait for one card. Without a match by key
// the first edit of the same card is returned, or null when there is none. With edits 7 and 8 both
// for one card, the row with key 8 gets edit 8, not the first one found.
std::shared_ptr<lumo::Dictionary> frmMCCheck::pendingOfRow(int row) const {
    if (!m_vecPending) return nullptr;
    const std::string editId = fpCardList.cellValue(16, row);
    const std::string cardId = fpCardList.getText(ColCardId, row);
    std::shared_ptr<lumo::Dictionary> sameCard;
    for (int32_t i = 1; i <= m_vecPending->count(); ++i) {
        auto edit = std::dynamic_pointer_cast<lumo::Dictionary>(m_vecPending->item(i).toObject());
        if (!edit) continue;
        // Compared as numbers, so the grid's text for the key need not be written as the stored
        // value is.
        if (automation::Variant(editId).toDouble() == edit->item("FEditID").toDouble() && !editId.empty()) return edit;
        if (!sameCard && edit->item("FCardId").textOrEmpty() == cardId) sameCard = edit;
    }
    return sameCard;
}

// Returns the first record whose card number is the same text, or null when there is none or no
// query has filled m_vecCurrent. Callers must handle the null.
std::shared_ptr<lumo::Dictionary> frmMCCheck::currentOfCard(const std::string& cardId) const {
    if (!m_vecCurrent) return nullptr;
    for (int32_t i = 1; i <= m_vecCurrent->count(); ++i) {
        auto current = std::dynamic_pointer_cast<lumo::Dictionary>(m_vecCurrent->item(i).toObject());
        if (current && current->item("FCardId").textOrEmpty() == cardId) return current;
    }
    return nullptr;
}

void frmMCCheck::rowClicked(int col, int row) {
    // Row numbers below 1 are not data rows, so a click on the headings ends here.
    if (row < 1 || row > fpCardList.maxRows() || !m_vecCurrent) return;
    auto current = currentOfCard(fpCardList.getText(ColCardId, row));
    auto pending = pendingOfRow(row);
    if (!pending) return;
    for (size_t i = 0; i < kMemberBoxes.size(); ++i) {
        const char* key = kMemberBoxes[i].second;
        // Without a current record each value counts as empty, so every field the edit fills is
        // coloured red.
        const std::string now = current ? current->item(key).textOrEmpty() : std::string();
        auto& box = iptMember[static_cast<int>(i)];
        // The box shows the value the member has now, not the edited one; red only says that the
        // edit differs. With the same text on both sides the colour goes back to 0, which also
        // clears the red of the row clicked before.
        box.setText(now);
        box.setForeColor(now != pending->item(key).textOrEmpty() ? Red : 0);
    }
    // The grid is locked, so the mark is switched by code. This comes after the check for a
    // pending edit, so a click cannot mark a row that has none.
    if (col == ColMark)
        fpCardList.setText(ColMark, row, automation::Variant(fpCardList.cellValue(ColMark, row) == "1" ? 0 : 1));
}

void frmMCCheck::approve() {
    if (fpCardList.maxRows() == 0) return;
    if (!hasMarkedRow()) {
        host::NoticeGlobal::instance()->showNotice("您没有选择任何信息");
        return;
    }
    automation::Variant marked(QelMCBaseData::ReadSpreadRows(fpCardList));
    bool approved = false;
    try {
        // Cleared first, so that the number tested after the call belongs to this approval and not
        // to an earlier failure.
        automation::Err().clear();
        approved = checkTier()->updateMCApproveInfo(marked);
    } catch (...) {
        // Told below by its cause, from Err, as a refusal of the tier is.
        automation::DropError(automation::Dropped::FailureValue);
    }
    if (!approved) {
        // The batch failed (the tier answers False and leaves why in Err):
        // said, and the rows stay, marked, to be approved again.
        if (automation::Err().number() != 0)
            host::NoticeGlobal::instance()->showError(automation::Variant(), automation::Variant());
        return;
    }
    // Told first and on its own; then the approved rows leave the list.
    TellSaved();
    // Runs from the bottom up because deleting a row moves the later ones. With rows 2 and 3
    // marked, a loop going down would delete 2, find the old 3 in its place and step past it.
    for (int r = fpCardList.maxRows(); r >= 1; --r)
        if (fpCardList.cellValue(ColMark, r) == "1") {
            fpCardList.deleteRows(r, 1);
            // The row count is lowered as a step of its own after each deletion, so no blank row
            // stays at the end.
            fpCardList.setMaxRows(fpCardList.maxRows() - 1);
        }
}

}  // namespace QelCardManage
