/*
 * Keeps the records in the list view itself: the code is the item's text, name and active flag are
 * sub-items 1 and 2, and the key is "K_" plus the code. Add and Edit share edit(), which passes a
 * saved record to put(); remove() deletes the selected one. Both end in refreshButtons(), which
 * matches the buttons and the count to the list.
 */
#include "uiDemoForms/DemoListForm.h"

#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "uiDemoForms/DemoEditForm.h"

namespace uidemo {

DemoListForm::DemoListForm() : Form("DemoListForm") {
    setCaption("Records");
    move(0, 0, 7200, 5400);
    lvItems.addColumn("Code", 1200);
    lvItems.addColumn("Name", 3000);
    lvItems.addColumn("Active", 800);
    cmdAdd.setCaption("Add");
    cmdEdit.setCaption("Edit");
    cmdDelete.setCaption("Delete");
    cmdClose.setCaption("Close");
    sbInfo.addPanel();

    put("B01", "Bread", true);
    put("A01", "Apple", true);
    put("C01", "Cheese", false);
    // put() selects the row it writes, so the selection is cleared for the form to open with none.
    lvItems.setSelectedItem(nullptr);

    onLoad([this] { refreshButtons(); });
    lvItems.onItemClick([this](ui::ListItem&) { refreshButtons(); });
    lvItems.onDblClick([this] { edit(lvItems.selectedItem()); });
    lvItems.onColumnClick([this](ui::ColumnHeader& c) {
        int key = c.index - 1;
        // Worked out before setSortKey changes the key it compares. Repeated clicks on Name (index
        // 2, key 1) give order 0, 1, 0.
        lvItems.setSortOrder(lvItems.sorted() && lvItems.sortKey() == key && lvItems.sortOrder() == 0 ? 1 : 0);
        lvItems.setSortKey(key);
        lvItems.setSorted(true);
    });
    cmdAdd.onClick([this] { edit(nullptr); });
    cmdEdit.onClick([this] { edit(lvItems.selectedItem()); });
    cmdDelete.onClick([this] { remove(); });
    cmdClose.onClick([this] { unload(); });
}

void DemoListForm::put(const std::string& code, const std::string& name, bool active) {
    // A known code updates its row: adding "A01" again overwrites Apple instead of making a second
    // row.
    ui::ListItem* item = lvItems.findKey("K_" + code);
    if (!item) item = &lvItems.addItem(code, "K_" + code);
    item->setSubItem(1, name);
    item->setSubItem(2, active ? "Yes" : "No");
    lvItems.setSelectedItem(item);
    if (lvItems.sorted()) lvItems.sort();
}

void DemoListForm::edit(ui::ListItem* item) {
    auto editor = std::make_shared<DemoEditForm>();
    if (item) {
        editor->setCaption("Record - " + item->text());
        editor->setRecord(item->text(), item->subItem(1), item->subItem(2) == "Yes");
        // The code makes the key, so a changed one would add a row and leave the old one.
        editor->txtCode.setLocked(true);
    }
    editor->show(ui::vbModal);
    if (editor->saved()) {
        put(editor->code(), editor->name(), editor->active());
        sbInfo.panel(ui::Variant(1)).text = "Saved " + editor->code();
    }
    // A save only hides the editor, so it is unloaded here, after its fields were read.
    editor->unload();
    refreshButtons();
}

void DemoListForm::remove() {
    ui::ListItem* item = lvItems.selectedItem();
    if (!item) return;
    if (ui::MsgBox("Delete " + item->text() + "?", ui::vbYesNo + ui::vbQuestion, "Records") != ui::vbYes) return;
    // Copied first, because the item is gone after removeItem.
    std::string code = item->text();
    lvItems.removeItem(ui::Variant(item->key()));
    sbInfo.panel(ui::Variant(1)).text = "Deleted " + code;
    refreshButtons();
}

void DemoListForm::refreshButtons() {
    bool any = lvItems.selectedItem() != nullptr;
    cmdEdit.setEnabled(any);
    cmdDelete.setEnabled(any);
    sbInfo.panel(ui::Variant(2)).text = std::to_string(lvItems.itemCount()) + " records";
}

void registerDemoForms() {
    ui::app().registerFormClass("DemoListForm", [] { return std::make_shared<DemoListForm>(); });
    ui::app().registerFormClass("DemoEditForm", [] { return std::make_shared<DemoEditForm>(); });
}

}  // namespace uidemo
