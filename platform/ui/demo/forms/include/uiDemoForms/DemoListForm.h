#pragma once
// The list of the demonstration forms: records in a list view; Add and
// Edit open the editor modally, Delete asks first, the column titles sort.
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/ListView.h"
#include "ui/StatusBar.h"

namespace uidemo {

class DemoListForm : public ui::Form {
public:
    DemoListForm();

    ui::ListView& lvItems = add<ui::ListView>("lvItems");
    ui::CommandButton& cmdAdd = add<ui::CommandButton>("cmdAdd");
    ui::CommandButton& cmdEdit = add<ui::CommandButton>("cmdEdit");
    ui::CommandButton& cmdDelete = add<ui::CommandButton>("cmdDelete");
    ui::CommandButton& cmdClose = add<ui::CommandButton>("cmdClose");
    ui::StatusBar& sbInfo = add<ui::StatusBar>("sbInfo");

private:
    void edit(ui::ListItem* item);
    void remove();
    void refreshButtons();
    void put(const std::string& code, const std::string& name, bool active);
};

// Registers both form classes for the script's "open" command.
void registerDemoForms();

}  // namespace uidemo
