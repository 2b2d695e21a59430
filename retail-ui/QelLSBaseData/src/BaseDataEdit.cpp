/*
 * Runs one edit window from opening to close. ShowEdit copies the list's row, creates the type's
 * window, hooks its buttons, keys and load event, and then blocks in the modal Load. While that
 * call waits, editWindowLoad fills the window, and 确定 or the close question saves through
 * saveTypedRecord. The edit mode and the changed flag live in moduleState, shared with the window
 * itself, so the order in which they are set matters. The ReturnCollection is made before the
 * window opens and is marked OK after a successful save.
 */
#include "BaseDataEdit.h"

#include "BaseDataTypes.h"
#include "FormProcedures.h"
#include "IBaseDataEdit.h"
#include "ModuleState.h"
#include "QelLSMBaseData/BaseDataTypeNumbers.h"
#include "RetailModule/AppProperties.h"
#include "SaveErrors.h"
#include "ZarVBF/ReturnCollection.h"
#include "ZarVBF/XWF.h"
#include "automation/ErrorTrap.h"
#include "host/RecordAsRead.h"
#include "lumo/Dictionary.h"
#include "ui/CommandButton.h"
#include "ui/Dialogs.h"
#include "ui/Form.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"

namespace QelLSBaseData {

using automation::Variant;

namespace {

const char* const CashierFields[] = {"FCashierNo",    "FCashierName", "FCashierPw",   "FBranchID",
                                     "FDiscountRate", "Status",       "FCashierGrant"};

// True at a branch shop for a type whose row is not editable there: counters (621) open as a view,
// salesclerks (622) stay editable. A number outside the table gives false.
bool viewOnlyHere(int32_t type) {
    const BaseDataType* row = baseDataType(type);
    return RetailModule::isBranch() && row && !row->editableAtBranch;
}

}  // namespace

BaseDataEdit::~BaseDataEdit() {
    // The handlers capture this, so they are disconnected before anything else; unloading below
    // must not call back into a controller being destroyed.
    for (auto [control, cookie] : connections_) control->disconnect(cookie);
    // An empty guard replaces the one set in ShowEdit, so the unload below does not ask about
    // typed work.
    if (form_) form_->guardTypedWork({});
    if (form_ && form_->isLoaded()) {
        try {
            form_->unload();
        } catch (...) {
            // The window goes with its controller whatever its unloading says.
        }
    }
}

std::shared_ptr<ZarVBF::ReturnCollection> BaseDataEdit::ShowEdit(int32_t eItemClass,
                                                                 std::shared_ptr<lumo::Dictionary> lumoDict,
                                                                 int32_t eOperationType, const std::string& sFuncName) {
    (void)eItemClass;  // the window is the current type's
    auto& state = moduleState();
    type_ = state.currentType;
    // The mode goes into the shared state before the window is created, because the window's own
    // code reads it from there.
    state.editMode = eOperationType;
    listCaption_ = sFuncName;
    // The window fills in a copy of the list's row: a save that fails or is
    // cancelled leaves the row as the list read it, which is also the record
    // as read that a change is saved over.
    asRead_ = lumoDict && eOperationType == EditModify ? lumoDict->cloneAll() : nullptr;
    row_ = lumoDict ? lumoDict->cloneAll() : nullptr;
    // The key as it was before editing, empty when no row is given. The window receives it beside
    // the row, since the key field itself may be retyped.
    oldKey_ = row_ ? row_->getValue(state.listKeyField).textOrEmpty() : std::string();
    result_ = ZarVBF::ReturnCollection::create();
    const BaseDataType* row = baseDataType(type_);
    if (!row || !row->editWindow)
        automation::raise(automation::err::ObjectNotSet, "QelLSBaseData.BaseDataEdit",
                          "基础资料类型 " + std::to_string(type_) + " 没有编辑窗口");
    form_ = row->editWindow();
    form_->setOpenedAs(eOperationType == EditAdd ? "new" : "modify");
    // The form is also reached through its IBaseDataEdit side. This pointer and the button
    // pointers are borrowed from form_ and are valid only as long as it lives.
    contract_ = dynamic_cast<IBaseDataEdit*>(form_.get());
    mCmdOk_ = dynamic_cast<ui::CommandButton*>(form_->findControl("btnOk"));
    auto* cancel = dynamic_cast<ui::CommandButton*>(form_->findControl("btnCancel"));
    if (!contract_ || !mCmdOk_ || !cancel)
        automation::raise(automation::err::ObjectNotSet, "QelLSBaseData.BaseDataEdit");
    connections_.emplace_back(mCmdOk_, mCmdOk_->onClick([this] { okClicked(); }));
    connections_.emplace_back(cancel, cancel->onClick([this] { form_->unload(); }));
    form_->setKeyPreview(true);
    connections_.emplace_back(form_.get(), form_->onLoad([this] { editWindowLoad(); }));
    connections_.emplace_back(form_.get(), form_->onKeyPress([this](int& keyAscii) {
        // Esc closes through unload, so it passes the same question as 取消. Setting the code to 0
        // swallows the key.
        if (keyAscii == 27) {
            keyAscii = 0;
            // Enter acts as Tab, except on a button, where the key is left alone so that the
            // button can take it.
            form_->unload();
        } else if (keyAscii == 13 && !dynamic_cast<ui::CommandButton*>(form_->activeControl())) {
            keyAscii = 0;
            ui::SendKeys("{TAB}");
        }
    }));
    // A record typed and not saved is asked about before a close (取消, Esc,
    // q, the close box) drops it; 是 saves it as 确定 does.
    form_->guardTypedWork({
        .holds = [this] { return holdsTypedRecord(); },
        .save = [this] { return saveTypedRecord(); },
        .drop = [] { moduleState().editChanged = false; },
    });
    // Row and old key must be in place before Load, because the load event fills the window from
    // them.
    contract_->setRowInformation(row_);
    contract_->setOldFlagValue(oldKey_);
    // Modal: the call returns after the window has closed, and by then a successful save has
    // already filled result_.
    contract_->Load(ui::vbModal);
    return result_;
}

void BaseDataEdit::editWindowLoad() {
    auto& state = moduleState();
    // A branch's view-only type overrides the requested mode. This comes first because the
    // caption, the fill and the 确定 state below all depend on the mode.
    if (viewOnlyHere(type_)) state.editMode = EditView;
    setEditCaption();
    contract_->FillInputInformation();
    contract_->AdjustControlByEdition();
    // Set after the fill, whose change events may have switched the button. An add starts with 确定
    // disabled until the window's own checks enable it.
    mCmdOk_->setEnabled(state.editMode == EditModify);
    // The record as the window shows it on opening holds nothing typed.
    state.editChanged = false;
    if (viewOnlyHere(type_)) LockEditControls(*form_, true);
}

void BaseDataEdit::setEditCaption() {
    int32_t mode = moduleState().editMode;
    const char* what = mode == EditAdd ? "新增" : mode == EditView ? "查看" : "修改";
    form_->setCaption(listCaption_ + " - " + what);
    if (mode == EditAdd || mode == EditView) return;
    // When modifying, asterisks are taken out of the label captions, so "名称*" becomes "名称"; an add
    // or a view keeps them.
    for (const auto& control : form_->controls()) {
        if (auto* label = dynamic_cast<ui::Label*>(control.get())) {
            std::string caption = label->caption();
            std::erase(caption, '*');
            label->setCaption(caption);
        }
    }
}

// Returns true once the middle tier has accepted the record. Each false return leaves the window
// open and result_ untouched, so the clerk can correct the entry and try again.
bool BaseDataEdit::saveRecord() {
    if (!contract_->ValidateInputInformation()) return false;
    std::shared_ptr<lumo::Dictionary> copy;
    // Taken before GetInputInformation, which may write into the row the window was given; a
    // failed cashier save restores its fields from this copy.
    if (type_ == QelLSMBaseData::kCashiers && row_) copy = row_->copy();
    auto record = contract_->GetInputInformation();
    if (!record) return false;
    row_ = record;
    auto& state = moduleState();
    // A change knows its key beforehand; an add learns it from the answer of Create. The key
    // reaches the caller only when the save succeeds.
    if (state.editMode == EditModify) savedKey_ = record->getValue(state.listKeyField).textOrEmpty();
    if (state.editMode == EditModify && asRead_) {
        // The window completes the record as read first, then it travels inside the record under
        // RecordAsReadKey, for the middle tier to compare with the stored row.
        contract_->addToRecordAsRead(*asRead_);
        record->setItem(host::RecordAsReadKey, Variant(asRead_));
    }
    try {
        auto tier = retailTier(type_);
        Variant rec(record);
        // The record goes by reference, so the tier can hand back another dictionary in rec, which
        // then becomes row_.
        Variant answer;
        if (state.editMode != EditAdd) {
            answer = tier->call("Update", automation::byRef(rec));
        } else {
            answer = tier->call("Create", automation::byRef(rec));
            savedKey_ = answer.textOrEmpty();
        }
        if (auto back = std::dynamic_pointer_cast<lumo::Dictionary>(rec.isObject() ? rec.obj() : nullptr)) row_ = back;
        // The answer "Repeate" reports a name already in use without raising an error. It counts
        // as a failed save, so the window stays open.
        if (answer.isString() && answer.str() == "Repeate") {
            ZarVBF::XWF::global().alert(state.baseName + "名称已经存在！");
            return false;
        }
        return true;
    } catch (...) {
        // The error is trapped before the restore, so that the later calls cannot disturb what is
        // shown to the clerk.
        auto error = automation::TrapError();
        if (copy) restoreCashierRow(*copy);
        ShowSaveError(error);
        return false;
    }
}

void BaseDataEdit::restoreCashierRow(const lumo::Dictionary& copy) {
    // row_ is by now the record that was sent, so the listed fields return to their values before
    // the attempt; other fields keep what the window put there.
    for (const char* field : CashierFields) row_->setItem(field, copy.getValue(field));
}

void BaseDataEdit::okClicked() {
    // The changed flag is already cleared when unload runs, so a saved record closes without the
    // question.
    if (!saveTypedRecord()) return;
    mCmdOk_->setEnabled(false);
    form_->unload();
}

bool BaseDataEdit::holdsTypedRecord() const {
    // A view, and a terminal's window, save nothing.
    const auto& state = moduleState();
    return state.editMode != EditView && type_ != QelLSMBaseData::kPosTerminals && state.editChanged;
}

bool BaseDataEdit::saveTypedRecord() {
    if (!saveRecord()) return false;
    // Shared by 确定 and the close question, so both ways of saving report the same key and ReturnOK
    // to the caller.
    result_->setReturnValue(Variant(savedKey_));
    result_->setReturnOK(true);
    moduleState().editChanged = false;
    return true;
}

}  // namespace QelLSBaseData
