#pragma once
// The edit window controller: shows the type's edit window for one add,
// modify or view, saves through the middle tier's Create or Update, and
// hands the saved key back in a ReturnCollection. A change is saved only
// over the row as the list read it: when another clerk changed it since,
// the save is refused and told ("记录已被其他用户修改，请重新读取！") and the
// window keeps what was typed.
//
//   BaseDataEdit edit;
//   auto result = edit.ShowEdit(621, row, EditModify, "柜台");   // modal
//   if (result->returnOK()) select(result->returnValue());       // the saved key as text
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lumo {
class Dictionary;
}
namespace ui {
class Control;
class Form;
class CommandButton;
}  // namespace ui
namespace ZarVBF {
class ReturnCollection;
}

namespace QelLSBaseData {

class IBaseDataEdit;

class BaseDataEdit {
public:
    BaseDataEdit() = default;
    ~BaseDataEdit();
    BaseDataEdit(const BaseDataEdit&) = delete;
    BaseDataEdit& operator=(const BaseDataEdit&) = delete;

    std::shared_ptr<ZarVBF::ReturnCollection> ShowEdit(int32_t eItemClass, std::shared_ptr<lumo::Dictionary> lumoDict,
                                                       int32_t eOperationType, const std::string& sFuncName);

private:
    void editWindowLoad();
    void setEditCaption();
    bool saveRecord();
    void okClicked();
    // Whether the window holds a record typed and not saved; its save as 确定 saves it.
    bool holdsTypedRecord() const;
    bool saveTypedRecord();
    void restoreCashierRow(const lumo::Dictionary& copy);

    int32_t type_ = 0;
    std::shared_ptr<ui::Form> form_;
    IBaseDataEdit* contract_ = nullptr;
    ui::CommandButton* mCmdOk_ = nullptr;
    std::vector<std::pair<ui::Control*, int>> connections_;
    std::shared_ptr<lumo::Dictionary> row_;
    // A changed record's row as the list read it: the save is refused when
    // another clerk changed the row since (host/RecordAsRead.h).
    std::shared_ptr<lumo::Dictionary> asRead_;
    std::string oldKey_, savedKey_, listCaption_;
    std::shared_ptr<ZarVBF::ReturnCollection> result_;
};

}  // namespace QelLSBaseData
