/*
 * Runs a list window for one base data type, from opening it to handing back the chosen row.
 * openList checks the right, creates the window from the type's table row, connects its controls
 * and shows it modally; the window's load event then builds the columns and fills the list.
 * Commands work on the row selected, ask the middle tier for the right and the change, and most of
 * them refill the list afterwards. selectedKey_ carries the selection across a refill. Type, names
 * and field names are shared through moduleState(), which is put back when openList ends.
 */
#include "ListController.h"

#include "BaseDataEdit.h"
#include "BaseDataTypes.h"
#include "FormProcedures.h"
#include "IBaseDataManage.h"
#include "ModuleState.h"
#include "QelLSMBaseData/BaseDataTypeNumbers.h"
#include "RetailModule/AppProperties.h"
#include "SaveErrors.h"
#include "ZarVBF/ReturnCollection.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "host/RecordAsRead.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/CommandButton.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/ListView.h"
#include "ui/Tool.h"
#include "ui/Toolbar.h"
#include "vb/Numbers.h"

namespace QelLSBaseData {

using automation::Variant;

namespace {

// Single bits, handed one at a time to checkRight and on to the middle tier's access check.
constexpr int32_t RightAdd = 2, RightModify = 4, RightDelete = 8, RightOpen = 32;
// The key of the default salesclerk, whose record can be neither modified, deleted nor disabled
// here.
constexpr const char* DefaultSalesclerk = "0000";

// For use inside a catch block: TrapError gets no argument and works on the exception being
// handled.
void showError() {
    auto error = automation::TrapError();
    ZarVBF::XWF::global().handleError(error);
}

// The state the windows share is put back when a window opened from inside
// another (the cashier lookup of the rights picker) closes, so that the
// outer windows go on with their own type and names.
class SharedStateScope {
public:
    // The whole state is copied, so a field added to ModuleState is saved and restored without a
    // change here.
    SharedStateScope() : saved_(moduleState()) {}
    ~SharedStateScope() { moduleState() = saved_; }
    SharedStateScope(const SharedStateScope&) = delete;
    SharedStateScope& operator=(const SharedStateScope&) = delete;

private:
    ModuleState saved_;
};

}  // namespace

ListController::~ListController() {
    try {
        releaseForm();
    } catch (...) {
        // A controller that ends lets its window go whatever its unloading says.
    }
}

// Takes the window down in a fixed order. Handlers are disconnected and the typed-work guard is
// emptied first, so that unloading neither calls back into the controller nor asks about unsaved
// keys. The control pointers are borrowed from the form and are cleared together with it. Without
// a form nothing happens, so a second call does no harm.
void ListController::releaseForm() {
    if (!form_) return;
    for (auto [control, cookie] : connections_) control->disconnect(cookie);
    connections_.clear();
    form_->guardTypedWork({});
    try {
        if (form_->isLoaded()) form_->unload();
    } catch (...) {
        // The window goes whatever its unloading says, but a stop of the session goes on.
        automation::DropError(automation::Dropped::Cleanup);
    }
    form_.reset();
    contract_ = nullptr;
    mCmdModify_ = nullptr;
    mtblItem_ = nullptr;
    mLvList_ = nullptr;
}

// Returns only after the modal window has closed. The answer is nullptr when the right to open is
// refused or the window stands alone; otherwise it is the result object, which returnSelection
// marks OK and a cancelled window leaves unmarked. A type without a list window raises an error.
std::shared_ptr<ZarVBF::ReturnCollection> ListController::openList(int32_t type, int32_t itemId, bool lookup) {
    SharedStateScope scope;
    releaseForm();
    type_ = type;
    // Set before anything else runs, because helpers such as IsItemInUse read the type from the
    // shared state and not from this controller.
    moduleState().currentType = type;
    const BaseDataType* row = baseDataType(type);
    if (row && row->openRight && !checkRight(RightOpen)) return nullptr;
    readBaseDataNames();
    lookup_ = lookup ? 1 : 0;
    itemId_ = itemId;
    // The caller's item becomes the first selection: fillList selects the row with this key, if
    // there is one.
    selectedKey_ = std::to_string(itemId);
    result_ = ZarVBF::ReturnCollection::create();
    list_ = lumo::Vector::create();
    // Raises when the type has no table row or no list window, which is why row is used without a
    // test from here on.
    createListForm(row);
    if (lookup) form_->setOpenedAs("pick");
    if (row->binding == ListBinding::StandsAlone) {
        form_->show(ui::vbModal);
        return nullptr;
    }
    // Has to come before Load, since the handler connected to the load event is what fills the
    // list.
    bindControls(*row);
    if (RetailModule::isBranch()) refreshCommand();
    contract_->Load(ui::vbModal);
    return result_;
}

// Fetches the type's table and display name. If the tier answers no dictionary both become empty,
// so names of the type opened before do not linger.
void ListController::readBaseDataNames() {
    auto tier = automation::CreateObject("QelLSMBaseData.BaseDataMaintain");
    auto names = std::dynamic_pointer_cast<lumo::Dictionary>(tier->call("GetBaseData", type_).toObject());
    moduleState().baseTable = names ? names->getValue("BaseTable", Variant("")).textOrEmpty() : std::string();
    moduleState().baseName = names ? names->getValue("BaseName", Variant("")).textOrEmpty() : std::string();
}

void ListController::createListForm(const BaseDataType* row) {
    if (!row || !row->listWindow)
        automation::raise(automation::err::ObjectNotSet, "QelLSBaseData.BaseDataManage",
                          "基础资料类型 " + std::to_string(type_) + " 没有列表窗口");
    form_ = row->listWindow();
    // The same object as form_ seen through its list interface, and not owned separately. It is
    // null for a window without that interface.
    contract_ = dynamic_cast<IBaseDataManage*>(form_.get());
}

// A window that lacks the named button is accepted: nothing is connected and nullptr comes back.
// The connection is recorded so that releaseForm can undo it.
ui::CommandButton* ListController::bindButton(const char* name, void (ListController::*command)()) {
    auto* button = dynamic_cast<ui::CommandButton*>(form_->findControl(name));
    if (button) connect(*button, button->onClick([this, command] { (this->*command)(); }));
    return button;
}

// Connects the buttons by the type's kind of window, then the list view and the form's own events,
// which are common to all kinds that get here. Control names are the contract with the windows: a
// renamed button is skipped without a message, while a missing "lvInfo" raises an error.
void ListController::bindControls(const BaseDataType& row) {
    switch (row.binding) {
        case ListBinding::Cashier:
            // The cashier window is run from a toolbar. No modify button is bound, so mCmdModify_
            // stays null and doubleClicked lets the edit through.
            mtblItem_ = dynamic_cast<ui::Toolbar*>(form_->findControl("tblItem"));
            if (mtblItem_) connect(*mtblItem_, mtblItem_->onToolClick([this](ui::Tool& tool) { toolClicked(tool); }));
            contract_->setLookupMode(lookup_ == 1);
            break;
        case ListBinding::FunctionKeys:
            mCmdModify_ = bindButton("cmdModify", &ListController::modifyCommand);
            bindButton("cmdCancel", &ListController::cancelCommand);
            // Keys changed and not saved ("保存" stays enabled after a failed
            // save) are asked about before the window closes.
            form_->guardTypedWork({
                .holds = [this] { return mCmdModify_ && mCmdModify_->enabled(); },
                .save = [this] { return saveFunctionKeys(); },
                .drop = [this] { mCmdModify_->setEnabled(false); },
                .question = "当前数据已修改，是否保存？",
            });
            break;
        default:
            bindButton("cmdOK", &ListController::okCommand);
            bindButton("cmdCancel", &ListController::cancelCommand);
            bindButton("cmdAdd", &ListController::addCommand);
            mCmdModify_ = bindButton("cmdModify", &ListController::modifyCommand);
            bindButton("cmdDelete", &ListController::deleteCommand);
            bindButton("cmdRefresh", &ListController::refreshCommand);
            for (const char* name : row.extraButtons) {
                if (std::string(name) == "cmdUnReg") {
                    bindButton(name, &ListController::unregisterCommand);
                    continue;
                }
                // A disable button does what its caption says for the row selected.
                auto* button = dynamic_cast<ui::CommandButton*>(form_->findControl(name));
                // The caption is read at the click and not when the handler is connected, so one
                // button can serve both for disabling and for restoring.
                if (button) connect(*button, button->onClick([this, button] { disableCommand(button->caption()); }));
            }
            break;
    }
    mLvList_ = dynamic_cast<ui::ListView*>(form_->findControl("lvInfo"));
    if (!mLvList_) automation::raise(automation::err::ObjectNotSet, "QelLSBaseData.BaseDataManage");
    connect(*mLvList_, mLvList_->onItemClick([this](ui::ListItem&) { rowSelected(); }));
    connect(*mLvList_, mLvList_->onDblClick([this] { doubleClicked(); }));
    connect(*mLvList_, mLvList_->onColumnClick([this](ui::ColumnHeader& c) { columnClicked(c); }));
    // With key preview the form gets key presses before the control that has the focus, so Esc
    // (27) closes the window from anywhere in it.
    form_->setKeyPreview(true);
    connect(*form_, form_->onLoad([this] { listWindowLoad(); }));
    connect(*form_, form_->onActivate([this] { focusList(); }));
    connect(*form_, form_->onKeyPress([this](int& keyAscii) {
        if (keyAscii == 27) cancelCommand();
    }));
}

// ---- the list ----------------------------------------------------------------------------------

void ListController::listWindowLoad() {
    // Cashier and function-key windows have their own buttons and captions, so the OK and Cancel
    // setup skips them.
    if (type_ != QelLSMBaseData::kCashiers && type_ != QelLSMBaseData::kFunctionKeys) setOkCancelButtons();
    const BaseDataType* row = baseDataType(type_);
    // At a branch, a type that may not be edited there is locked before the list is filled.
    if (RetailModule::isBranch() && !row->editableAtBranch) LockEditControls(*form_, lookup_ == 0);
    resetList();
    reloadList();
}

// A picker offers OK as the default button next to Cancel. When the list is open for maintenance
// there is nothing to choose, so OK becomes the close button and Cancel is hidden.
void ListController::setOkCancelButtons() {
    auto* ok = dynamic_cast<ui::CommandButton*>(form_->findControl("cmdOK"));
    auto* cancel = dynamic_cast<ui::CommandButton*>(form_->findControl("cmdCancel"));
    if (!ok || !cancel) return;
    if (lookup_) {
        ok->setCaption("确定(&O)");
        ok->setDefault(true);
        cancel->setVisible(true);
        cancel->setCaption("取消(&C)");
    } else {
        ok->setCaption("关闭(&E)");
        ok->setDefault(false);
        cancel->setVisible(false);
    }
}

// The columns are dropped and built anew by the window, which also clears the sort orders that
// columnClicked leaves in their Tags. Sorting is switched off so that the rows stay in the order
// in which they are filled in.
void ListController::resetList() {
    mLvList_->setLabelEdit(1);
    mLvList_->clearColumns();
    mLvList_->clearItems();
    mLvList_->setSorted(false);
    contract_->InitializeListView();
}

void ListController::reloadList() {
    loadList();
    fillList();
}

// Fetches the rows into list_ without touching the window. After a failed GetList the error is
// shown and list_ is an empty vector, so fillList shows no stale rows.
void ListController::loadList() {
    try {
        bool showDeleted = vb::Val(GetGLSystemProfile("Base", "DisplayDeleted", Variant("1")).textOrEmpty()) != 0;
        list_ = lumo::Vector::create();
        const std::string& deletedField = moduleState().deletedField;
        std::string condition;
        if (deletedField.size() >= 2 && !showDeleted) condition = deletedField + " = 0";
        // Both parts are optional. With a deletedField D and a filter F, and disabled rows not to
        // be shown, the condition is "D = 0 and F"; with neither it is empty and nothing is
        // filtered out.
        if (!filter_.empty()) condition = condition.empty() ? filter_ : condition + " and " + filter_;
        auto tier = retailTier(type_);
        auto rows = rowsOf(tier->call("GetList", Variant::missing(), condition, Variant::missing(), true));
        // When the tier answers no vector, the empty one made above stays, so list_ is not null.
        if (rows) list_ = rows;
        moduleState().lastListVector = list_;
    } catch (...) {
        showError();
    }
}

// Puts list_ into the window. Function keys are handed over through the shared posFunctions
// instead of FillListView. The window's hook runs after the rows are in place and before a row is
// selected, so that rowSelected has the last word on the buttons.
void ListController::fillList() {
    setListButtons(true);
    if (type_ == QelLSMBaseData::kFunctionKeys) {
        // Each key keeps its row as read: a save over another clerk's change
        // of it is refused.
        for (int32_t i = 1; list_ && i <= list_->count(); ++i)
            if (auto key = recordAt(*list_, i)) key->setItem(host::RecordAsReadKey, Variant(key->cloneAll()));
        moduleState().posFunctions = list_;
    } else {
        FillListView(mLvList_, list_, moduleState().listKeyField, selectedKey_, ListKeyPrefix);
    }
    contract_->CallFunction("AfterFillListView", {});
    if (mLvList_->itemCount() > 0 && list_ && list_->count() >= 1) {
        // FillListView found no row with selectedKey_, for example after a delete, so the first
        // row is taken.
        if (!mLvList_->selectedItem()) mLvList_->setSelectedItem(&mLvList_->item(Variant(1)));
        rowSelected();
    }
}

void ListController::rowSelected() {
    // The key is taken from the list itself, so selectedKey_ follows the row that is marked.
    selectedKey_ = GetSelectedKey(mLvList_, ListKeyPrefix);
    if (!selectedKey_.empty()) setListButtons(false);
}

void ListController::setListButtons(bool initialize) { contract_->SetOperationButton(initialize); }

void ListController::focusList() {
    try {
        if (mLvList_ && mLvList_->canReceiveFocus()) mLvList_->setFocus();
    } catch (...) {
        automation::DropError(automation::Dropped::Look);
    }
}

// Asks the middle tier whether the user holds the one right given. The bit goes by reference and
// therefore needs a variable of its own.
bool ListController::checkRight(int32_t accessBit) {
    try {
        auto tier = retailTier(type_);
        Variant bit(accessBit);
        return tier->call("AccessCheckPre", automation::byRef(bit)).toBool();
    } catch (...) {
        // A right that cannot be checked refuses, and says why.
        showError();
        return false;
    }
}

// Finds the record behind the selected row by comparing keys as text. Passing nullptr searches
// this controller's list; passing another list view searches the shared groupVector. The answer is
// nullptr when no row is selected, no rows are loaded or no key matches.
std::shared_ptr<lumo::Dictionary> ListController::selectedRowInformation(ui::ListView* lv) {
    std::shared_ptr<lumo::Vector> rows = list_;
    if (lv) {
        rows = moduleState().groupVector;
    } else {
        lv = mLvList_;
    }
    std::string key = GetSelectedKey(lv, ListKeyPrefix);
    if (key.empty() || !rows) return nullptr;
    const std::string& keyField = moduleState().listKeyField;
    for (int32_t i = 1; i <= rows->count(); ++i) {
        auto record = recordAt(*rows, i);
        if (record && record->getValue(keyField, Variant("")).textOrEmpty() == key) return record;
    }
    return nullptr;
}

// ---- commands ----------------------------------------------------------------------------------

void ListController::refreshCommand() {
    // The columns must be rebuilt before the rows are loaded. The selection survives because
    // selectedKey_ is left alone and fillList looks for it again.
    resetList();
    reloadList();
    focusList();
}

void ListController::addCommand() { addRecord(); }
// For function keys the modify button saves what was changed in the window; for the other types it
// opens the edit window on the selected row.
void ListController::modifyCommand() {
    if (type_ != QelLSMBaseData::kFunctionKeys) {
        modifyRecord();
        return;
    }
    // "保存" stays enabled after a failed save, so that closing still asks.
    if (saveFunctionKeys() && mCmdModify_) mCmdModify_->setEnabled(false);
}

// Sends all function keys in one call, by reference, and takes the rows the tier puts back as the
// new shared list. True means saved. On a refused right or an error the button stays enabled, and
// the typed-work guard reads that as unsaved changes.
bool ListController::saveFunctionKeys() {
    if (!checkRight(RightModify)) return false;
    try {
        Variant keys(moduleState().posFunctions);
        automation::CreateObject("QelLSMBaseData.BaseDataMaintain")->call("UpdatePOSFun", automation::byRef(keys));
        moduleState().posFunctions = rowsOf(keys);
        if (mCmdModify_) mCmdModify_->setEnabled(false);
        TellSaved();
        return true;
    } catch (...) {
        ShowSaveError(automation::TrapError());
        return false;
    }
}

void ListController::addRecord() {
    if (checkRight(RightAdd)) openEdit(EditAdd);
}

void ListController::modifyRecord() {
    if (type_ == QelLSMBaseData::kFunctionKeys) {
        saveFunctionKeys();
        return;
    }
    if (!checkRight(RightModify)) return;
    if (type_ == QelLSMBaseData::kSalesclerks && selectedKey_ == DefaultSalesclerk) {
        ZarVBF::XWF::global().alert("缺省营业员不能被修改!");
        return;
    }
    openEdit(EditModify);
}

// Adding passes no row; modifying passes the selected record and does nothing when there is none.
// The list is refilled only after the edit window reports OK.
void ListController::openEdit(int32_t mode) {
    if (mode != EditAdd && mode != EditModify) return;
    try {
        std::shared_ptr<lumo::Dictionary> row;
        if (mode == EditModify) {
            row = selectedRowInformation(nullptr);
            if (!row) return;
        }
        BaseDataEdit edit;
        auto result = edit.ShowEdit(type_, row, mode, form_->caption());
        if (result->returnOK()) {
            // The edit answers the key of the saved record, so the refill selects that record,
            // also when it has just been added.
            selectedKey_ = result->returnValue().textOrEmpty();
            refreshCommand();
        }
    } catch (...) {
        showError();
    }
}

// True (and the message shown) when the selected record is in use; an
// in-use test that cannot answer is shown and refuses as well.
bool ListController::refusedInUse(const char* message) {
    try {
        // The test goes by the shared current type, which openList set to this controller's type.
        if (!IsItemInUse(Variant(selectedKey_))) return false;
        ui::MsgBox(message, ui::vbInformation);
    } catch (...) {
        showError();
    }
    return true;
}

// The right is asked before anything is said about the record: a clerk who
// may not delete learns nothing of its business.
void ListController::deleteCommand() {
    if (!checkRight(RightDelete) || refusedInUse("选择的对象已有业务发生，不能删除！")) return;
    deleteSelectedRow();
}

void ListController::deleteSelectedRow() {
    // Read again from the list, so that the question and the delete concern the row marked now.
    selectedKey_ = GetSelectedKey(mLvList_, ListKeyPrefix);
    if (selectedKey_.empty()) return;
    if (type_ == QelLSMBaseData::kSalesclerks && selectedKey_ == DefaultSalesclerk) {
        ZarVBF::XWF::global().alert("缺省营业员不能被删除!");
        return;
    }
    // The second button, No, is the default, so pressing Enter by habit deletes nothing.
    if (ui::MsgBox("是否确认删除当前" + moduleState().baseName + "?",
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2) == ui::vbNo)
        return;
    try {
        Variant key(selectedKey_);
        retailTier(type_)->call("Delete", automation::byRef(key));
    } catch (...) {
        showError();
        return;
    }
    // The deleted key is forgotten before the refill, which then falls back to the first row.
    selectedKey_.clear();
    refreshCommand();
}

// One handler for both directions, chosen by the button's caption. The checks run from the right,
// through the in-use test, to the user's confirmation in setSelectedDisabled.
void ListController::disableCommand(const std::string& caption) {
    const bool disable = !restoresByCaption(caption);
    // Disabling or restoring a record changes it: the right to modify, as an
    // edit asks, before anything is said about the record.
    if (!checkRight(RightModify)) return;
    // A record in use stays usable: it is not disabled (a shop group may be).
    if (disable && type_ != QelLSMBaseData::kShopGroups && refusedInUse("选择的对象已有业务发生，不能禁用！")) return;
    setSelectedDisabled(disable);
    refreshCommand();
}

// Tests the start of the caption, because the word for restoring contains the word for disabling:
// "反禁用(&U)" answers true and "禁用(&F)" false.
bool ListController::restoresByCaption(const std::string& caption) { return caption.rfind("反禁用", 0) == 0; }

// Names the record for the confirmation by the code and name columns of the type, joined by a
// space, such as "0101 Main till". Columns that are unnamed, not in the list or empty are left
// out; if nothing remains, the first column's text is used.
std::string ListController::selectedRecordShown() const {
    const BaseDataType* row = baseDataType(type_);
    auto* item = mLvList_->selectedItem();
    if (!item || !row) return {};
    std::string shown;
    for (const char* key : {row->codeColumn, row->nameColumn}) {
        for (int c = 1; *key && c <= mLvList_->columnCount(); ++c) {
            if (mLvList_->column(Variant(c)).key() != key) continue;
            // The first column is the item's own text, and column c is sub-item c - 1.
            const std::string text = c == 1 ? item->text() : item->subItem(c - 1);
            if (!text.empty()) shown += (shown.empty() ? "" : " ") + text;
        }
    }
    return shown.empty() ? item->text() : shown;
}

void ListController::setSelectedDisabled(bool disable) {
    selectedKey_ = GetSelectedKey(mLvList_, ListKeyPrefix);
    if (selectedKey_.empty()) return;
    // Not null here: a non-empty key can only come from a selected item.
    auto* item = mLvList_->selectedItem();
    if (type_ == QelLSMBaseData::kSalesclerks && selectedKey_ == DefaultSalesclerk) {
        ZarVBF::XWF::global().alert("缺省营业员不能被禁用!");
        return;
    }
    const std::string action = disable ? "禁用" : "反禁用";
    if (ui::MsgBox("您是否真的要" + action + "“" + selectedRecordShown() + "”?",
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, "信息提示") != ui::vbYes)
        return;
    try {
        Variant key(selectedKey_);
        Variant answer = retailTier(type_)->call("SetItemDeleted", automation::byRef(key), int16_t(disable ? 1 : 0));
        // Zero means the change was made. On any other answer the row keeps its colour.
        if (answer.toLong() != 0) return;
    } catch (...) {
        showError();
        return;
    }
    // Recolours the row in place. The toolbar's way in does not reload the list, so this is what
    // makes the change visible there.
    paintRow(*mLvList_, *item, disable ? DisabledColour : 0);
    setListButtons(false);
}

void ListController::unregisterCommand() {
    if (ui::MsgBox("反注册后，POS机必须重新注册后才能使用，是否确定?", ui::vbYesNo + ui::vbInformation, "信息提示") ==
        ui::vbNo)
        return;
    std::string key = GetSelectedKey(mLvList_, ListKeyPrefix);
    if (key.empty()) return;
    try {
        Variant k(key);
        // The tier is set to the terminal type explicitly and not to type_, since registration
        // belongs to terminals.
        retailTier(QelLSMBaseData::kPosTerminals)->call("SetRegStatus", automation::byRef(k));
    } catch (...) {
        showError();
        return;
    }
    refreshCommand();
}

void ListController::okCommand() {
    // While the branch list of the shop-group window has the focus, the user is asked to choose a
    // group first.
    if (type_ == QelLSMBaseData::kShopGroups && moduleState().branchListFocus) {
        ui::MsgBox("请选择店组！", ui::vbInformation);
        return;
    }
    returnSelection();
}

// In a picker the selected record, its key and the OK mark go into result_, which openList returns
// once the window is gone. Without a selection the user is told and the window stays open. Outside
// a picker only the OK mark is set.
void ListController::returnSelection() {
    if (lookup_) {
        auto row = selectedRowInformation(nullptr);
        if (!row) {
            ui::MsgBox("请先选择需要返回的信息。", ui::vbInformation);
            return;
        }
        const std::string& deletedField = moduleState().deletedField;
        // A disabled record is turned down only when the application type is 1; under other types
        // it can be returned.
        if (!deletedField.empty() && row->getValue(deletedField, Variant(0)).toBool() &&
            RetailModule::getAppType() == 1) {
            ui::MsgBox("当前的数据已被禁用，请重新选择！", ui::vbInformation);
            return;
        }
        result_->setReturnObject(row);
        result_->setReturnValue(row->getValue(moduleState().listKeyField));
        result_->setReturnOK(true);
    } else {
        result_->setReturnOK(true);
    }
    // Hiding ends the modal showing but keeps the form, which releaseForm unloads later.
    form_->hide();
}

// Unloads instead of hiding, and leaves result_ without the OK mark, so the caller sees a
// cancelled window.
void ListController::cancelCommand() { form_->unload(); }

// In a picker a double click returns the row; otherwise it edits it, as long as the modify button
// is enabled or absent. At a branch the edit opens even with the button disabled, and modifyRecord
// still checks the right.
void ListController::doubleClicked() {
    try {
        if (lookup_) {
            returnSelection();
        } else if (!mCmdModify_ || mCmdModify_->enabled() || RetailModule::isBranch()) {
            modifyRecord();
        }
    } catch (...) {
        showError();
    }
}

void ListController::columnClicked(ui::ColumnHeader& column) {
    try {
        // The Tag remembers the last order: empty or "0" gives 1 and "1" gives 0, so repeated
        // clicks alternate. cellText reads the same Tag as a number format, which works because
        // resetList drops the columns before each refill.
        int order = column.getTag().empty() || column.getTag() == "0" ? 1 : 0;
        // Sort keys count from 0 and columns from 1: clicking column 3 sorts by key 2, which is
        // sub-item 2.
        mLvList_->setSortKey(column.getIndex() - 1);
        mLvList_->setSortOrder(order);
        column.setTag(std::to_string(order));
        mLvList_->setSorted(true);
        mLvList_->sort();
        // The cashier rows show their position as a number, which has to be written again once the
        // order has changed.
        if (type_ == QelLSMBaseData::kCashiers) RenumberListRows(*mLvList_);
    } catch (...) {
        automation::DropError(automation::Dropped::Look);  // the rows stay in their order
    }
}

// Maps the cashier toolbar to the commands by tool name; an unknown name does nothing. New and
// delete need the maintenance flag as well as the right that their commands check, while the edit
// tool relies on the right alone.
void ListController::toolClicked(ui::Tool& clicked) {
    const std::string tool = clicked.getName();
    bool maintaining = moduleState().cashierMaintenance;
    if (tool == "iNew") {
        if (maintaining) addRecord();
    } else if (tool == "iDel") {
        // The toolbar deletes with the same in-use test as the Delete button:
        // a cashier with sales, payments or day totals stays.
        if (maintaining) deleteCommand();
    } else if (tool == "iEdit") {
        modifyRecord();
    } else if (tool == "iForbid" || tool == "iUForbid") {
        // The tool does what its caption says for the cashier selected, with
        // the right to modify it.
        if (checkRight(RightModify)) setSelectedDisabled(!restoresByCaption(clicked.getCaption()));
    } else if (tool == "iExit") {
        cancelCommand();
    }
}

}  // namespace QelLSBaseData
