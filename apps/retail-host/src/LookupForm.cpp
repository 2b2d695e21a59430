/*
 * Builds the form from the table kBoxes and attaches automation name lists to its boxes. The
 * constructor makes a label and a box for each row; loading the form then attaches a list to each
 * box, and those that attach are kept in lists_ by box name. A row picked in a newer list comes
 * back through ReturnName to chosen, which shows it and, for an item, sets new filters on the
 * price and unit lists.
 */
#include "LookupForm.h"

#include "FailureText.h"
#include "HostText.h"
#include "automation/Error.h"
#include "host/FailureCauses.h"
#include "ui/FormLayout.h"

namespace retailhost {

using automation::Variant;

namespace {

constexpr const char* kNewer = "QelGLNameListLib2.GLNameList";
constexpr const char* kOlder = "ZarGLNameListLib.GLNameList";
constexpr const char* kCardDeskFilter = "(FCardStatus<>'9' and FCardStatus<>'3' and FDeleted=0)";

}  // namespace

// One box of the form and how its list is set up.
struct LookupForm::Box {
    const char* name;
    const char* caption;
    const char* progId;
    int32_t listType;
    int32_t classId;    // LookUpClassID (newer) or ItemClassID (older)
    int32_t unitGroup;  // UnitGroupID
    // Reaches newer lists only; attach does not pass it to an older one.
    const char* filter;
    bool hotTrace;
    bool inputBox;  // an input box, attached by its edit window's handle
};

namespace {

using Box = LookupForm::Box;

// The row order is the order of the boxes on the form. A listType has meaning only together with
// its progId: 4 is accounts in the newer list but items in the older.
const Box kBoxes[] = {
    {"txtAccount", "科目", kNewer, 4, 0, 0, "", true, false},
    {"txtCurrency", "币别", kNewer, 5, 0, 0, "", true, false},
    {"txtItemClass", "核算类别", kNewer, 9, 0, 0, "", true, false},
    {"txtSubMes", "费用项目", kNewer, 2, 36, 0, "", true, false},
    {"txtUnit", "计量单位", kNewer, 6, 0, 1, "", true, false},
    {"txtBrand", "品牌", kNewer, 3, 2000001, 0, "", true, false},
    {"itCard", "会员卡", kNewer, 18, 50, 0, kCardDeskFilter, false, true},
    {"txtCardType", "卡类型", kNewer, 18, 51, 0, "", true, false},
    {"txtItem", "物料", kNewer, 1, 4, 0, "", true, false},
    {"txtCashier", "收银员", kNewer, 19, 49, 0, "", true, false},
    {"txtPrice", "物料价格", kNewer, 99, 4, 0, "", false, false},
    {"txtMyUnit", "物料单位", kNewer, 98, 4, 0, "", false, false},
    {"txtOldAccount", "科目（旧）", kOlder, 1, 0, 0, "", true, false},
    {"txtOldCurrency", "币别（旧）", kOlder, 2, 0, 0, "", false, false},
    {"txtOldItemClass", "核算类别（旧）", kOlder, 3, 0, 0, "", false, false},
    {"txtOldItem", "物料（旧）", kOlder, 4, 4, 0, "", true, false},
    {"txtOldUnitGroup", "计量单位组（旧）", kOlder, 5, 0, 0, "", false, false},
    {"txtOldUnit", "计量单位（旧）", kOlder, 6, 0, 1, "", false, false},
    {"txtOldVchExp", "凭证摘要（旧）", kOlder, 7, 0, 0, "", false, false},
    {"txtOldSubMes", "费用项目（旧）", kOlder, 8, 36, 0, "", false, false},
    {"txtOldSettle", "结算方式（旧）", kOlder, 10, 0, 0, "", false, false},
};

}  // namespace

LookupForm::LookupForm() : Form("frmLookup") {
    setCaption(tr("名称查找"));
    ui::FormLayout layout;
    for (const auto& b : kBoxes) {
        // Drops the first three characters of the box name, so txtItem gets the label lblItem; a
        // name must have at least three.
        auto& label = add<ui::Label>(std::string("lbl") + (b.name + 3));
        label.setCaption(tr(b.caption));
        ui::Control& box = b.inputBox ? static_cast<ui::Control&>(add<ui::InputTool>(b.name))
                                      : static_cast<ui::Control&>(add<ui::TextBox>(b.name));
        layout.field(label, box, 3000);
    }
    cmdClose.setCaption(tr("关闭"));
    layout.field(lblChosen, 6000).buttons({&cmdClose}).applyTo(*this);
    // Not the Cancel button: Esc belongs to the open list (it closes the list, the text stays).
    cmdClose.onClick([this] { unload(); });
    // Lists are created on load, so lookupOf finds nothing before the form has loaded.
    onLoad([this] { attachAll(); });
}

void LookupForm::attachAll() {
    for (const auto& b : kBoxes) {
        // The try sits inside the loop so that one list that fails does not keep later boxes from
        // getting theirs.
        try {
            attach(b);
        } catch (const automation::AutomationError& e) {
            // A list that cannot be made leaves its box a plain box.
            showOnMessageLine(lblChosen, tr("{}: 名称列表不可用。", {tr(b.caption)}) + "\n" +
                                             host::toldFailure({e.number(), e.source(), e.description(), {}, 0}));
        }
    }
}

void LookupForm::attach(const Box& b) {
    {
        auto list = automation::CreateObject(b.progId);
        ui::Control& box = control(b.name);
        Variant font = box.get("Font");
        // This compares pointers, not text: a row must use the constant kNewer itself, since the
        // same ProgID written out as a literal could take the older branch.
        if (b.progId == kNewer) {
            list->let("LookUpClassID", b.classId);
            list->let("UnitGroupID", b.unitGroup);
            list->let("Filter", std::string(b.filter));
            list->let("NoKeyDownKeyUp", false);
            list->let("HotTrace", b.hotTrace);
            std::string name = b.name;
            // Only newer lists are connected, so a pick in an older one leaves lblChosen as it
            // was.
            list->events().connect("ReturnName", [this, name](std::span<Variant> a) { chosen(name, a); });
            if (b.inputBox) {
                list->call("AttachByHWnd", box.get("SubHWnd").toLong(), automation::byRef(font), b.listType);
            } else {
                Variant boxObject(automation::ObjectPtr(box.shared_from_this()));
                list->call("Attach", automation::byRef(boxObject), b.listType);
            }
        } else {
            list->let("ItemClassID", b.classId);
            list->let("UnitGroupID", b.unitGroup);
            list->let("HotTrace", b.hotTrace);
            Variant boxObject(automation::ObjectPtr(box.shared_from_this()));
            list->call("Attach", automation::byRef(boxObject), b.listType);
        }
        // Reached only when nothing above threw, so a list whose attaching failed is not found by
        // lookupOf.
        lists_.push_back({b.name, list});
    }
}

automation::ObjectPtr LookupForm::lookupOf(const std::string& box) const {
    for (const auto& a : lists_)
        if (a.box == box) return a.list;
    return nullptr;
}

// The row a list handed back; an item chosen sets what the price and unit
// boxes list ("ItemID,UnitID,BranchID,Key,Promotion" and "ItemID").
void LookupForm::chosen(const std::string& box, std::span<Variant> texts) {
    // Texts the list did not pass become empty, so a short row is not read past its end.
    std::string id = texts.size() > 0 ? texts[0].toString() : "";
    std::string number = texts.size() > 1 ? texts[1].toString() : "";
    std::string name = texts.size() > 2 ? texts[2].toString() : "";
    lblChosen.setCaption(id + " | " + number + " | " + name);
    if (box == "txtItem") {
        // Item id 57 sets the price filter to 57,0,0,Price,1 and the unit filter to 57. Either
        // list is skipped when it could not be attached.
        if (auto prices = lookupOf("txtPrice")) prices->let("Filter", id + ",0,0,Price,1");
        if (auto units = lookupOf("txtMyUnit")) units->let("Filter", id);
    }
}

}  // namespace retailhost
