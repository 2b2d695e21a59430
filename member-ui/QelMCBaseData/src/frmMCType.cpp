/*
 * Runs the card-type list window. On load the types are fetched into typeList_, and both the tree
 * and the upper grid are filled from that vector. Choosing a node or a row then asks the middle
 * tier for that one type's detail, keeps it in currentType_ and redraws the rule view. After an
 * edit, a delete or a refresh the list is fetched again and tree and grid are rebuilt, not
 * patched. The grids need their row sources from initGrids before a list can be shown. In picker
 * mode the window keeps the chosen record for its opener and closes.
 */
#include "frmMCType.h"

#include <chrono>

#include "CardTypeEditor.h"
#include "FormValues.h"
#include "QelMCBaseData/ModuleProcedures.h"
#include "QelMCardManage/AppProperties.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "host/ProxyGlobal.h"
#include "sqltext/SqlText.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

namespace {

constexpr int32_t ListRightsObject = 50;
constexpr const char* RightsSource = "ZarMCBaseDate.frmMCType";
constexpr int ColCode = 2, ColName = 3;

std::string trimmed(const automation::Variant& v) { return vb::Trim(v.textOrEmpty()); }

// The callers count i from 1. An item that is not a Dictionary comes back as null, so they test
// the result before reading fields.
std::shared_ptr<lumo::Dictionary> dictionaryAt(const lumo::Vector& list, int32_t i) {
    return std::dynamic_pointer_cast<lumo::Dictionary>(list.item(i).toObject());
}

}  // namespace

// Makes a new middle-tier object on each call. BaseNumber is set before the object is handed out,
// because the same class also serves other data: the editor gives it "50" when it looks for an
// FCardType.
automation::ObjectPtr cardTypeTier() {
    auto tier = host::ProxyGlobal::instance()->createInstance("QelMMCBaseData" + std::string(".VIPMaintain"));
    tier->let("BaseNumber", automation::Variant("51"));
    return tier;
}

frmMCType::frmMCType() : Form("frmMCType") {
    setCaption("卡类别");
    // The vectors must be filled in index order before attr(), caption(), pointSet() or check() is
    // used, because those accessors index straight into them.
    for (int i = 0; i <= 10; ++i) iptAttr_.push_back(&add<ui::InputTool>("iptAttr", i));
    for (int i = 0; i <= 2; ++i) lblCpt_.push_back(&add<ui::Label>("lblCpt", i));
    for (int i = 0; i <= 6; ++i) lblPointSet_.push_back(&add<ui::Label>("lblPointSet", i));
    for (int i = 0; i <= 6; ++i) ImgCheck_.push_back(&add<ui::PictureBox>("ImgCheck", i));

    SSTabAttrRal.setTabs(3);
    SSTabAttrRal.setTabCaption(0, "折扣信息");
    SSTabAttrRal.setTabCaption(1, "积分信息");
    SSTabAttrRal.setTabCaption(2, "储值信息");
    for (int i = 0; i < 3; ++i) container(i).setContainer(&SSTabAttrRal, i);
    const char* attrCaptions[] = {"折扣方式：",         "适用价格：",       "积分类型：",  "积分方式：",
                                  "其余类别按每消费：", "每消费：",         "元积",        "会员卡积分：",
                                  "会员卡储值：",       "积分转储值方式：", "积分转储值："};
    for (int i = 0; i <= 10; ++i) attr(i).setCaption(attrCaptions[i]);
    caption(0).setCaption("元积一分");
    caption(1).setCaption("%");
    caption(2).setCaption("分");
    const char* pointSets[] = {"每单按整数累加积分", "消费特价商品记积分", "会员优惠价商品记积分", "会员特价商品记积分",
                               "每月第几天几倍积分", "会员生日几倍积分",   "每周几几倍积分"};
    for (int i = 0; i <= 6; ++i) pointSet(i).setCaption(pointSets[i]);
    lblCard.setCaption("会员卡类别(限用次数)");

    tblViewItem.addTool("iNew", "新增", "新增类别(Ctrl +N)");
    tblViewItem.addTool("iEdit", "修改", "修改(Ctrl + M)");
    tblViewItem.addTool("iDel", "删除", "删除(Ctrl + D)");
    tblViewItem.addTool("iRefresh", "刷新");
    tblViewItem.addTool("iPrint", "打印");
    tblViewItem.addTool("iPreview", "预览");
    tblViewItem.addTool("iExit", "关闭", "关闭(Esc)");
    while (SBar.panelCount() < 4) SBar.addPanel();
    designLayout();

    onLoad([this] { formLoad(); });
    onResize([this] { formResize(); });
    // Activation reads the current row's detail again, so coming back to the window renews the
    // rule view as well as the frame shown.
    onActivate([this] {
        tabClicked(1);
        rowSelected();
    });
    tv.onNodeClick([this](ui::Node& node) { nodeClicked(node); });
    tblViewItem.onToolClick([this](ui::Tool& tool) { toolClicked(tool.getName()); });
    // The two values are compared so that a selection notice without a real change does not cost
    // another GetDetail call.
    Ldg.onNotify([this](int, const std::string& name, automation::Variant& v1, automation::Variant& v2, bool&) {
        if (name == "SelChanged" && !(v1.toLong() == v2.toLong())) rowSelected();
    });
    Ldg.onDblClick([this] { rowDoubleClicked(); });
    // Enter on a type is its double click: the editor (with the right to
    // modify), or the picker's choice.
    Ldg.onKeyDown([this](int& keyCode, int) {
        if (keyCode != 13) return;
        // Zeroing the code uses up the key, so that Enter does not also act as an ordinary grid
        // key.
        keyCode = 0;
        rowDoubleClicked();
    });
    SSTabAttrRal.onTabClick([this](int previous) { tabClicked(previous); });
}

// The order matters: initGrids creates listRows_, which showTypeList uses without a test, and
// typeList_ must be fetched before the tree and the grid are filled from it.
void frmMCType::formLoad() {
    initGrids();
    typeList_ = getMCTypeList();
    hideEditToolsAtBranch();
    fillTypeTree();
    showTypeList("");
    cmlISIC.apply(*this);
}

// Sets up the four grids the same way. Each starts with its heading row alone, gets one column per
// field spec, and is tied to a new BaseDetail that supplies its text.
void frmMCType::initGrids() {
    for (auto* box : iptAttr_) {
        box->setDisplayStyle(2);
        box->setLocked(true);
    }
    struct GridRows {
        ui::LedgerGrid* grid;
        std::shared_ptr<BaseDetail>* rows;
        std::vector<TypeFieldSpec> fields;
    };
    GridRows grids[] = {{&Ldg, &listRows_, listFields()},
                        {&ldgDiscount, &discountRows_, categoryDiscountFields()},
                        {&ldgPoint, &pointRows_, pointRuleFields()},
                        {&ldgStore, &storeRows_, storeFields()}};
    for (auto& g : grids) {
        g.grid->setRows(1);
        g.grid->setCols(static_cast<int>(g.fields.size()));
        *g.rows = std::make_shared<BaseDetail>();
        (*g.rows)->setLdg(std::static_pointer_cast<ui::LedgerGrid>(g.grid->shared_from_this()));
        (*g.rows)->setFieldSpecs(g.fields);
        answerRowText(*g.grid, **g.rows);
    }
}

// The grid asks for its text row by row. Row 1 is the heading; from row 2 on, the data row gives
// the text and may set the colour. The handler holds a reference to the BaseDetail, not a shared
// pointer, so the object must live as long as the handler. If one of the row pointers is replaced,
// the handler has to be wired again.
void frmMCType::answerRowText(ui::LedgerGrid& grid, BaseDetail& rows) {
    grid.onGetRowText([&rows](int row, std::string& text, int32_t& colour) {
        text = row == 1 ? rows.tRowData(1) : rows.dRowData(row, colour);
    });
}

std::shared_ptr<lumo::Vector> frmMCType::getMCTypeList() {
    try {
        auto tier = cardTypeTier();
        // Called this way, with the third argument true, the reply is read as a Vector; the editor
        // calls GetList with a filter alone and reads a Recordset. A reply of another type fails
        // the cast and gives null.
        automation::Variant list =
            tier->call("GetList", automation::Variant::missing(), automation::Variant::missing(), true);
        return std::dynamic_pointer_cast<lumo::Vector>(list.isObject() ? list.toObject() : nullptr);
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);
        return nullptr;
    }
}

// Gives null after an error, which is shown here, or when the reply is no Dictionary. rowSelected
// stores the result as it comes, so currentType_ can be null while a row is selected.
std::shared_ptr<lumo::Dictionary> frmMCType::getMCTypeDetail(const std::string& code) {
    try {
        auto tier = cardTypeTier();
        automation::Variant detail = tier->call("GetDetail", code);
        return std::dynamic_pointer_cast<lumo::Dictionary>(detail.isObject() ? detail.toObject() : nullptr);
    } catch (const automation::AutomationError& e) {
        ZarVBF::XWF::global().handleError(e);
        return nullptr;
    }
}

// Rebuilds the tree and selects the root, so an earlier choice of a single type is dropped. A null
// list leaves the root alone in the tree.
void frmMCType::fillTypeTree() {
    tv.setImageList(std::static_pointer_cast<automation::Object>(lmglstTree.shared_from_this()));
    tv.clear();
    ui::Node& root = tv.addNode(nullptr, 0, "Root", "卡类别", 1, 2);
    root.setExpanded(true);
    tv.setSelectedItem(&root);
    if (!typeList_) return;
    for (int32_t i = 1; i <= typeList_->count(); ++i) {
        auto type = dictionaryAt(*typeList_, i);
        if (!type) continue;
        std::string code = trimmed(type->item("FTypeId"));
        // Code 01 named Gold gives key "K_01", text "01 - Gold" and tag "01". The prefix keeps a
        // type whose code is "root" apart from the root node, whose key is compared without regard
        // to case.
        ui::Node& node = tv.addNode(&root, 4, "K_" + code, code + " - " + trimmed(type->item("type_name")), 3);
        node.setTag(code);
    }
}

// An empty code shows the whole typeList_ through the same pointer. Otherwise a new vector gets
// the one matching type, or stays empty when the code is not in the list.
void frmMCType::showTypeList(const std::string& code) {
    std::shared_ptr<lumo::Vector> shown = typeList_;
    if (!code.empty()) {
        shown = lumo::Vector::create();
        if (typeList_) {
            for (int32_t i = 1; i <= typeList_->count(); ++i) {
                auto type = dictionaryAt(*typeList_, i);
                if (type && trimmed(type->item("FTypeId")) == code) {
                    shown->add(automation::Variant(type));
                    // The search stops at the first match, since a code stands for one type.
                    break;
                }
            }
        }
    }
    listRows_->setInfo(shown);
    listRows_->takeJournalData();
    showListTitle();
}

// The root, or no selection, gets the count of the whole list, with a null list counted as 0.
// Another node stands for one type, so its count is the fixed 1.
void frmMCType::showListTitle() {
    ui::Node* selected = tv.selectedItem();
    if (!selected || vb::UCase(selected->key()) == "ROOT")
        lblItemTitle.setCaption("[卡类别]的内容-共计:" + std::to_string(typeList_ ? typeList_->count() : 0) + "条记录");
    else lblItemTitle.setCaption("[" + selected->text() + "]的内容-共计:1条记录");
}

void frmMCType::nodeClicked(ui::Node& node) {
    showTypeList(vb::UCase(node.key()) != "ROOT" ? node.tag() : std::string());
    showListTitle();
    // The type shown is the grid's current row, with the tools of a chosen row.
    if (Ldg.rows() >= 2 && Ldg.currentRow() < 2) Ldg.setCurrentRow(2);
    // Called directly because the row number may stay the same while another type moves into it:
    // row 2 before the click and row 2 after it can hold different types.
    rowSelected();
}

// Row 1 is let through, so on the heading this returns the heading text. Callers that need a type
// must check for row 2 or higher themselves. A row outside the grid gives an empty string.
std::string frmMCType::cellOfCurrentRow(int col) {
    int row = Ldg.currentRow();
    if (row < 1 || row > Ldg.rows()) return {};
    return vb::Trim(Ldg.cellText(row, col));
}

// Reads the detail only for a data row with a code. On the heading, or with no row, currentType_
// and the rule view stay as they were, and only the status bar and the tools are brought up to
// date.
void frmMCType::rowSelected() {
    int row = Ldg.currentRow();
    if (!cellOfCurrentRow(ColCode).empty() && row > Ldg.fixedRows() && row <= Ldg.rows()) {
        SBar.panel(1).setText("正在读取数据...");
        auto started = std::chrono::steady_clock::now();
        currentType_ = getMCTypeDetail(cellOfCurrentRow(ColCode));
        showTypeRules();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Formatting and reading back rounds the time to one decimal: 1.26 seconds becomes "1.3"
        // and is kept as 1.3.
        loadSeconds_ = vb::Val(vb::Format(automation::Variant(seconds), "##0.0"));
        SBar.panel(1).setText("就绪");
    }
    showStatus("");
    enableRowTools();
}

// The text passed in appears only when no data row is current; otherwise the first panel names the
// selected type, such as "01-Gold".
void frmMCType::showStatus(const std::string& text) {
    auto texts = lumo::Dictionary::create();
    int row = Ldg.currentRow();
    texts->setItem("1",
                   row >= 2 && row <= Ldg.rows() ? cellOfCurrentRow(ColCode) + "-" + cellOfCurrentRow(ColName) : text);
    texts->setItem("2", " F5-基本信息；F6-附加信息 ");
    texts->setItem("3", "取数时间:" + vb::Format(automation::Variant(loadSeconds_)) + "秒");
    // Panels 1 to 3 are written and panel 0 is left alone, which is why the constructor makes sure
    // of four panels.
    for (int i = 1; i <= 3; ++i) SBar.panel(i).setText(texts->item(std::to_string(i)).toString());
}

void frmMCType::enableRowTools() {
    bool onData = Ldg.currentRow() >= 2 && Ldg.currentRow() <= Ldg.rows();
    tblViewItem.tool("iDel").setEnabled(onData);
    tblViewItem.tool("iEdit").setEnabled(onData);
}

// formLoad calls this, so the view mode must be set before the window loads for a picker to lose
// its editing tools.
void frmMCType::hideEditToolsAtBranch() {
    // A picker chooses a type; the list's own window adds, changes and deletes them.
    if (viewMode_ >= 2) {
        for (const char* tool : {"iNew", "iEdit", "iDel"}) tblViewItem.tool(tool).setVisible(false);
        return;
    }
    bool sharedBranch = false;
    try {
        sharedBranch = QelMCardManage::SharesCardsWithHeadOffice();
    } catch (...) {
        // Not knowing is no "no": the tools stay hidden, and the clerk is told why.
        const auto error = automation::TrapError();
        sharedBranch = true;
        ZarVBF::XWF::global().alert("读不出本店是否与总部共享会员卡，不能新增、修改或删除会员卡类别：" +
                                    error.description);
    }
    if (!sharedBranch) return;
    for (const char* tool : {"iNew", "iEdit", "iDel"}) tblViewItem.tool(tool).setVisible(false);
}

// Actions are chosen by tool name, and a double click on a row comes through here too. The rights
// check therefore stands before the editor or the delete for both ways in.
void frmMCType::toolClicked(const std::string& tool) {
    // A hidden tool does nothing, whatever road asked for it.
    if ((tool == "iNew" || tool == "iEdit" || tool == "iDel") && !tblViewItem.tool(tool).getVisible()) return;
    if (tool == "iNew") {
        if (CheckAccess(RightsGroup, ListRightsObject, RightNew, RightsSource)) openTypeEditor(1);
    } else if (tool == "iEdit") {
        if (CheckAccess(RightsGroup, ListRightsObject, RightEdit, RightsSource)) openTypeEditor(2);
    } else if (tool == "iDel") {
        if (CheckAccess(RightsGroup, ListRightsObject, RightDelete, RightsSource)) deleteSelectedType();
    } else if (tool == "iRefresh") {
        typeList_ = getMCTypeList();
        fillTypeTree();
        showTypeList("");
        // Going back to the heading row makes rowSelected switch off edit and delete until a type
        // is chosen again.
        Ldg.setCurrentRow(1);
        rowSelected();
    } else if (tool == "iPrint" || tool == "iPreview") {
        printList(tool == "iPreview");
    } else if (tool == "iExit") {
        unload();
    }
}

void frmMCType::printList(bool preview) {
    // With only the heading row there is nothing to print.
    if (Ldg.rows() <= Ldg.fixedRows()) return;
    Ldg.setPrintSetting("TitleLine1", automation::Variant("卡类别"));
    Ldg.print(preview);
}

// Mode 1 makes a new type and mode 2 edits the selected one. The return collection is created once
// and reused, so Changed is connected once; connecting it on each opening would run the refresh
// several times per save.
void frmMCType::openTypeEditor(int mode) {
    if (!editRetCol_) {
        editRetCol_ = ZarVBF::ReturnCollection::create();
        editRetCol_->events().connect("Changed", [this](auto) { editRetColChanged(); });
    }
    CardTypeEditorRequest request;
    request.mode = mode;
    request.itemId = cellOfCurrentRow(ColCode);
    if (mode == 2) {
        request.record = currentType_;
        // With a single type chosen in the tree, the filter holds the editor's navigator to that
        // type. Under the root the filter stays empty.
        ui::Node* selected = tv.selectedItem();
        if (selected && vb::UCase(selected->key()) != "ROOT")
            request.filter = "FTypeId =" + sqltext::filterString(selected->tag());
    }
    request.returnInformation = editRetCol_;
    showCardTypeEditor(request);
}

// Runs when the editor reports a save, while the editor may still be open. The list is shown in
// full again, so a new type can be found even if the grid was showing only one; its row is then
// made current.
void frmMCType::editRetColChanged() {
    typeList_ = getMCTypeList();
    fillTypeTree();
    showTypeList("");
    std::string saved = editRetCol_ ? trimmed(editRetCol_->returnValue()) : std::string();
    for (int row = 1; row <= Ldg.rows(); ++row) {
        if (vb::Trim(Ldg.cellText(row, ColCode)) == saved) {
            Ldg.setCurrentRow(row);
            break;
        }
    }
    rowSelected();
}

void frmMCType::deleteSelectedType() {
    if (Ldg.currentRow() < 2) return;
    std::string code = cellOfCurrentRow(ColCode);
    // The type named as the question quotes it, its quote closed.
    if (!ZarVBF::XWF::global().confirm("是否删除\"" + code + "-" + cellOfCurrentRow(ColName) + "\"?", false)) return;
    auto tier = cardTypeTier();
    // A false answer leaves the tree, the grid and the selection untouched.
    if (!tier->call("Delete", code).toBool()) return;
    typeList_ = getMCTypeList();
    fillTypeTree();
    showTypeList("");
    // fillTypeTree has just selected the root, so this shows the whole list and moves off the
    // heading to the first type, if there is one.
    if (ui::Node* selected = tv.selectedItem()) nodeClicked(*selected);
}

void frmMCType::rowDoubleClicked() {
    if (Ldg.currentRow() == 1) return;
    // Going through toolClicked keeps the hidden-tool test and the rights check in force for a
    // double click.
    if (viewMode_ < 2) toolClicked("iEdit");
    else returnSelection();
}

// Finds the record in typeList_ by its code and wraps it in a vector of one, so the opener gets
// the list's record, not the detail in currentType_. Without a match the window stays open.
void frmMCType::returnSelection() {
    if (!pickResult_) pickResult_ = ZarVBF::ReturnCollection::create();
    std::string code = cellOfCurrentRow(ColCode);
    if (!typeList_) return;
    for (int32_t i = 1; i <= typeList_->count(); ++i) {
        auto type = dictionaryAt(*typeList_, i);
        if (!type || trimmed(type->item("FTypeId")) != code) continue;
        auto picked = lumo::Vector::create();
        picked->add(automation::Variant(type));
        pickResult_->setReturnObject(picked);
        // The result is stored before the window closes, so the opener can read it afterwards.
        unload();
        return;
    }
}

// Hiding comes before showing, so when both tabs are the same the frame ends up visible. On
// activation, for example, 1 is passed: frame 1 is hidden and then shown again if tab 1 is the
// current one.
void frmMCType::tabClicked(int previousTab) {
    if (previousTab >= 0 && previousTab <= 2) container(previousTab).setVisible(false);
    container(SSTabAttrRal.tab()).setVisible(true);
}

}  // namespace QelMCBaseData
