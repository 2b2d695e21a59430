#pragma once
// The retail base-data types, one row each: the list window's caption, how
// the controller binds it, the right needed to open it, whether a branch
// shop may change its records, and the list and edit windows. A type whose
// windows are not built yet has no factories: opening it fails before any
// window shows. A new window is a factory in its row.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ui {
class Form;
}

namespace QelLSBaseData {

enum class ListBinding {
    Standard,      // cmdOK, cmdCancel, cmdAdd, cmdModify, cmdDelete, cmdRefresh, lvInfo
    Cashier,       // the toolbar tblItem and lvInfo
    FunctionKeys,  // cmdModify (save), cmdCancel (close), lvInfo
    StandsAlone,   // a window of its own, nothing bound
};

struct BaseDataType {
    int32_t type;
    const char* caption;
    ListBinding binding;
    std::vector<const char*> extraButtons;  // bound after the standard set
    int32_t openRight;                      // 0: none needed
    bool editableAtBranch;
    std::function<std::shared_ptr<ui::Form>()> listWindow;
    std::function<std::shared_ptr<ui::Form>()> editWindow;
    // The list's columns that name a record to the clerk (its code and its
    // name), where a question asks about the selected one: "" none.
    const char* codeColumn = "";
    const char* nameColumn = "";
};

// The row of a type; nullptr for a number outside the table.
const BaseDataType* baseDataType(int32_t type);

}  // namespace QelLSBaseData
