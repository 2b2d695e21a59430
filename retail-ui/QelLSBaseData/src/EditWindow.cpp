/*
 * Common base of the edit windows: it sets up the two buttons, lays out rows of captions and
 * boxes, and keeps 确定 in step with what was typed. Derived windows register their boxes through
 * addFields or feedsColumn while being built; Load then applies the column limits just before
 * showing the window.
 */
#include "EditWindow.h"

#include "FormProcedures.h"
#include "clsLookUpEdit.h"
#include "host/TextColumns.h"
#include "host/TypedReferences.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/Label.h"
#include "ui/TextBox.h"
#include "vb/Strings.h"

namespace QelLSBaseData {

EditWindow::EditWindow(std::string className, std::string caption) : Form(std::move(className)) {
    setCaption(caption);
    btnOk.setCaption("确定(&O)");
    btnCancel.setCaption("取消(&C)");
    // Leaving without saving never waits on a box's check of what it holds.
    btnCancel.setCausesValidation(false);
}

// Just remembers the pair, since the table is looked up in Load. The box is held by address and
// must live as long as the window.
void EditWindow::feedsColumn(ui::TextBox& box, std::string column) {
    columnBoxes_.emplace_back(&box, std::move(column));
}

// Tab indexes follow the order of the rows, a "..." button coming right after its box. The next
// free index is returned for the controls that follow: three rows with one such button, starting
// at 0, return 4.
int EditWindow::addFields(ui::FormLayout& layout, std::initializer_list<FieldRow> rows,
                          const automation::Callback<void()>& changed, int boxWidth, int tab) {
    for (const FieldRow& row : rows) {
        row.caption->setCaption(row.text);
        layout.field(*row.caption, *row.box, boxWidth);
        row.box->setMaxLength(row.maxLength);
        row.box->setTabIndex(tab++);
        row.box->onChange(changed);
        if (row.column) feedsColumn(*row.box, row.column);
        if (row.beside) {
            row.beside->setCaption("...");
            layout.beside(*row.beside);
            row.beside->setTabIndex(tab++);
        }
    }
    return tab;
}

bool EditWindow::Load(int32_t vbMod) {
    // Read at this point because baseTable belongs to the type currently open.
    for (auto& [box, column] : columnBoxes_) host::limitToColumn(*box, moduleState().baseTable, column);
    show(vbMod);
    return true;
}

void EditWindow::refreshOk(bool requiredEmpty, bool changed) {
    // What was typed is asked about on closing, whether or not it can be saved yet.
    moduleState().editChanged = changed;
    // An add needs just its required boxes filled; a modification must also differ from what was
    // read.
    btnOk.setEnabled(!requiredEmpty && (changed || editMode() != EditAdd));
}

// Selecting the refused text lets the clerk type over it at once; a null box shows the message
// alone.
void EditWindow::refuse(const std::string& message, ui::TextBox* box) {
    ui::MsgBox(message, ui::vbInformation);
    if (box) SelectAllText(*box);
}

// True without a binder or when the typed text resolves to a record; otherwise the clerk is told
// which text is unknown, and the caller should stop the save.
bool EditWindow::accountResolved(clsLookUpEdit* binder, ui::TextBox& box) {
    if (!binder || binder->resolveTyped()) return true;
    refuse(host::unknownRecordText(box.fieldName(), vb::Trim(box.text())), &box);
    return false;
}

// Compares with the tag, so a window must store the original text there when it fills the box.
bool EditWindow::differs(const ui::TextBox& box) { return box.text() != box.tag(); }

void EditWindow::placeSeparator(ui::Control& line) {
    // Spans the window with 120 left free on each side; at a scale width of 6000 the line is 5760
    // wide. It is placed once now and again on each resize, after which the button's position may
    // differ. The line is captured by reference and must outlive the handler.
    auto place = [this, &line] { line.move(120, btnOk.top() - 75, scaleWidth() - 240, 30); };
    place();
    onResize(place);
}

}  // namespace QelLSBaseData
