#pragma once
// The list window controller behind BaseDataManage: creates the type's list
// window, binds its controls by name and carries out every command with its
// right check, confirmation and middle-tier call.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "automation/Variant.h"

namespace lumo {
class Dictionary;
class Vector;
}  // namespace lumo
namespace ui {
class ColumnHeader;
class CommandButton;
class Control;
class Form;
class ListView;
class Tool;
class Toolbar;
}  // namespace ui
namespace ZarVBF {
class ReturnCollection;
}

namespace QelLSBaseData {

class IBaseDataManage;
struct BaseDataType;

class ListController {
public:
    ListController() = default;
    ~ListController();
    ListController(const ListController&) = delete;
    ListController& operator=(const ListController&) = delete;

    std::shared_ptr<ZarVBF::ReturnCollection> openList(int32_t type, int32_t itemId, bool lookup);
    std::shared_ptr<lumo::Dictionary> selectedRowInformation(ui::ListView* lv);
    void setFilter(std::string filter) { filter_ = std::move(filter); }

private:
    void readBaseDataNames();
    void createListForm(const BaseDataType* row);
    void bindControls(const BaseDataType& row);
    ui::CommandButton* bindButton(const char* name, void (ListController::*command)());
    void connect(ui::Control& control, int cookie) { connections_.emplace_back(&control, cookie); }
    void releaseForm();

    // Window events.
    void listWindowLoad();
    void setOkCancelButtons();
    void resetList();
    void reloadList();
    void loadList();
    void fillList();
    void rowSelected();
    void focusList();
    void setListButtons(bool initialize);
    bool checkRight(int32_t accessBit);

    // Commands.
    void refreshCommand();
    void addCommand();
    void modifyCommand();
    // Each command asks its right before anything is said about the record.
    void deleteCommand();
    // A disable button or tool acts as its caption says: "反禁用..." restores
    // the selected record, "禁用..." disables it; the question names it.
    void disableCommand(const std::string& caption);
    static bool restoresByCaption(const std::string& caption);
    // Disables or restores the selected record (the caller asked the right).
    void setSelectedDisabled(bool disable);
    // The selected record as the list shows it: its code and name.
    std::string selectedRecordShown() const;
    void unregisterCommand();
    void okCommand();
    void cancelCommand();
    bool saveFunctionKeys();
    void addRecord();
    void modifyRecord();
    void openEdit(int32_t mode);
    void deleteSelectedRow();
    void returnSelection();
    void doubleClicked();
    void columnClicked(ui::ColumnHeader& column);
    void toolClicked(ui::Tool& tool);
    bool refusedInUse(const char* message);

    int32_t type_ = 0;
    std::shared_ptr<ui::Form> form_;
    IBaseDataManage* contract_ = nullptr;
    ui::CommandButton* mCmdModify_ = nullptr;
    ui::Toolbar* mtblItem_ = nullptr;
    ui::ListView* mLvList_ = nullptr;
    std::vector<std::pair<ui::Control*, int>> connections_;
    std::shared_ptr<lumo::Vector> list_;
    std::string selectedKey_;
    int32_t itemId_ = -1;
    std::shared_ptr<ZarVBF::ReturnCollection> result_;
    int32_t lookup_ = 0;
    std::string filter_;
};

}  // namespace QelLSBaseData
