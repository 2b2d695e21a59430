#pragma once
// What the windows of the component share while a list window is open: the
// type being shown, the names of its key and disabled fields, the catalogue
// names, the edit window's mode and changed flag, and the vectors the list
// windows hand each other. One copy per process, touched only on the
// user-interface thread.
#include <cstdint>
#include <memory>
#include <string>

namespace lumo {
class Vector;
}

namespace QelLSBaseData {

enum EditMode : int32_t { EditAdd = 0, EditModify = 1, EditView = 3 };

struct ModuleState {
    int32_t currentType = 0;
    std::string listKeyField;
    std::string deletedField;
    std::string baseTable;
    std::string baseName;
    int32_t editMode = EditAdd;
    bool editChanged = false;
    std::shared_ptr<lumo::Vector> posFunctions;
    std::shared_ptr<lumo::Vector> lastListVector;
    bool cashierMaintenance = false;
    bool branchListFocus = false;
    std::shared_ptr<lumo::Vector> groupVector;
};

ModuleState& moduleState();

}  // namespace QelLSBaseData
