#include "frmCashier.h"

#include <array>

#include "CashierRights.h"
#include "FormProcedures.h"
#include "ModuleState.h"
#include "ui/FormLayout.h"

namespace QelLSBaseData {

using automation::Variant;

namespace {
constexpr int StatusCell = 6, RightsCell = 7, PasswordCell = 8;
// A group's strip across the rights tab.
constexpr int RightsStripWidth = 8760;
}  // namespace

frmCashier::frmCashier() : ListWindow("frmCashier", "收银员", "ZarLSBaseData.frmCashier") {
    moduleState().listKeyField = "FCashierNo";
    moduleState().deletedField = "";
    const std::tuple<const char*, const char*, const char*> tools[] = {
        {"iNew", "新增", "新增(Ctrl + N)"},
        {"iEdit", "修改", "修改(Ctrl + M)"},
        {"iDel", "删除", "删除(Ctrl + D)"},
        {"iRefresh", "刷新", "刷新(F9)"},
        {"iPrint", "打印", ""},
        {"iPreview", "预览", ""},
        {"iSeach", "搜索", "搜索(F5)"},
        {"iHideCol", "设置", "显示/隐藏列"},
        {"iExport", "引出", "引出(Ctr+E)"},
        {"iUForbid", "反禁用", "反禁用(Ctrl + U)"},
        {"iExit", "退出", "退出(Esc)"},
        {"iExplore", "浏览", "浏览(F4)"},
        {"iPageSet", "页面设置", ""},
        {"iForbid", "禁用", "禁用(Ctrl + F)"},
    };
    for (auto [name, caption, tip] : tools) tblItem.addTool(name, caption, tip);
    for (const char* hidden : {"iExplore", "iPageSet", "iForbid"}) tblItem.tool(Variant(hidden)).setVisible(false);

    SSTab1.setTabs(1);
    SSTab1.setTabCaption(0, "收银员权限");
    std::array<ui::Control*, 3> strips{};
    std::array<ui::Label*, 3> captions{};
    for (int g = 0; g < 3; ++g) {
        auto& strip = add<ui::PictureBox>("picGroup", g);
        strip.setContainer(&SSTab1, 0);
        auto& caption = add<ui::Label>("lblCaption", g);
        caption.setCaption(RightGroupCaptions[g]);
        caption.setContainer(&strip);
        add<ui::Line>("Line1", g).setContainer(&strip);
        strips[static_cast<size_t>(g)] = &strip;
        captions[static_cast<size_t>(g)] = &caption;
    }
    const auto& rights = cashierRights();
    for (int i = 0; i < CashierRightCount; ++i) {
        auto& box = add<ui::CheckBox>("chkItem", i);
        box.setCaption(rights[static_cast<size_t>(i)].caption);
        box.setContainer(&SSTab1, 0);
        box.setEnabled(false);
        box.setVisible(rights[static_cast<size_t>(i)].shown);
        chkItem_.push_back(&box);
    }
    // The toolbar above (it aligns itself), the list in the upper half, the
    // rights of the selected cashier on their tab below: each group's strip
    // (its caption and a rule to the right edge), its rights six to a row.
    ui::FormLayout()
        .fill(lvInfo)
        .pages(SSTab1, {[&](ui::FormLayout& page) { layOutRights(page, strips, chkItem_, RightsStripWidth, 6); }})
        .applyTo(*this, ListClientWidth);
    for (int g = 0; g < 3; ++g) {
        auto& line = static_cast<ui::Line&>(control("Line1", g));
        captions[static_cast<size_t>(g)]->move(0, 45, 960, 240);
        line.x1 = 1020, line.x2 = RightsStripWidth, line.y1 = line.y2 = 165;
    }
    onLoad([this] {
        moduleState().cashierMaintenance = true;
        // A picker chooses a cashier: it adds, changes, deletes, disables and restores none.
        for (const char* tool : {"iNew", "iDel", "iEdit", "iUForbid", "iForbid"})
            tblItem.tool(Variant(tool)).setEnabled(!m_blLookup);
    });
    lvInfo.onItemClick([this](ui::ListItem& item) {
        rightsRow_ = lvInfo.indexOf(&item);
        showCashierRights();
    });
}

void frmCashier::InitializeListView() {
    const double wl = lvInfo.width(), wf = width();
    lvInfo.addColumn("a", 1, 0, "a");
    lvInfo.addColumn("序号", static_cast<int>(wl * 0.8 / 7), 0, "FRowNumber");
    lvInfo.addColumn("编码", static_cast<int>(wf * 0.8 / 6), 0, "FCashierNo");
    lvInfo.addColumn("姓名", static_cast<int>(wf * 0.8 / 3.3), 0, "FCashierName");
    lvInfo.addColumn("所属分店", 0, 0, "ASFBranchShopName");
    // A figure stands right, with the decimals the edit window shows it with.
    lvInfo.addColumn("最低折扣%", static_cast<int>(wf * 0.8 / 5), 1, "FDiscountRate").setTag("0.00");
    lvInfo.addColumn("状态", static_cast<int>(wf * 0.8 / 6), 0, "Status");
    lvInfo.addColumn("权限", 0, 0, "FCashierGrant");
    lvInfo.addColumn("密码", 0, 0, "FCashierPw");
    cmlISIC.apply(*this);
}

Variant frmCashier::CallFunction(const std::string& functionName, std::span<Variant>) {
    if (functionName == "AfterFillListView") afterListFilled();
    return {};
}

void frmCashier::afterListFilled() {
    if (lvInfo.columnCount() == 0 || lvInfo.itemCount() == 0) return;
    // The password column stays in the list's layout but holds nothing: a
    // cashier's password is kept for the front end and never shown.
    for (int i = 1; i <= lvInfo.itemCount(); ++i) lvInfo.item(Variant(i)).setSubItem(PasswordCell, "");
    RenumberListRows(lvInfo);
    // The rights of the cashier the list selects again (the one just saved),
    // or of the first row where none is selected.
    const ui::ListItem* selected = lvInfo.selectedItem();
    rightsRow_ = selected ? lvInfo.indexOf(selected) : 1;
    showCashierRights();
}

void frmCashier::showCashierRights() {
    if (rightsRow_ < 1 || rightsRow_ > lvInfo.itemCount()) return;
    std::string grant = lvInfo.item(Variant(rightsRow_)).subItem(RightsCell);
    for (int n = 1; n <= CashierRightCount; ++n) chkItem(n - 1).setValue(rightGranted(grant, n) ? 1 : 0);
}

void frmCashier::SetOperationButton(bool blnInitialize) {
    if (blnInitialize || selectedKey().empty()) return;
    auto* item = lvInfo.selectedItem();
    bool red = item->listSubItem(StatusCell).getForeColor() == DisabledColour;
    // The tool in sight says what it does for the cashier selected, and does it.
    for (const char* tool : {"iUForbid", "iForbid"}) {
        ui::Tool& shown = tblItem.tool(Variant(tool));
        shown.setCaption(red ? "反禁用" : "禁用");
        shown.setToolTipText(red ? "反禁用(Ctrl + U)" : "禁用(Ctrl + F)");
    }
    item->setSubItem(StatusCell, red ? "失效" : "正常");
}

}  // namespace QelLSBaseData
