#pragma once
// The item price and barcode form's entry ("QelRetailItem.Application").
// The host sets the item's number, name, model, id and unit group (and may
// hand in rows it already holds as vctData), calls ShowForm, and reads back
// OK, DataChanged and vctData: one record dictionary per unit row
// ("BarCode", "SalePrice", "MemberPrice", "UnitID", "Unit", "Coefficient"),
// in grid order. The form reads the saved prices and the units of the unit
// group and writes nothing: saving the rows is the host's business.
//
// The properties are process-wide, one set for every object of the class;
// a new object clears OK, DataChanged and vctData, and an object that ends
// releases vctData and FormICON.
#include <cstdint>
#include <string>

#include "automation/ClassInfo.h"

namespace QelRetailItem {

struct ItemFormState {
    std::string itemNumber;
    std::string itemName;
    std::string itemModel;
    int32_t itemID = 0;
    int32_t unitGroupID = 0;
    bool ok = false;
    bool dataChanged = false;
    automation::ObjectPtr vctData;  // a Lumo Vector of row dictionaries, or none
    automation::ObjectPtr formIcon;
};

// The process's one set of properties.
ItemFormState& itemFormState();

class Application : public automation::Object {
public:
    Application();
    ~Application() override;
    const automation::ClassInfo& classInfo() const override;

    // Shows the form modally; returns when it is hidden or closed.
    void showForm();

    std::string itemNumber() const { return itemFormState().itemNumber; }
    void setItemNumber(const std::string& v) { itemFormState().itemNumber = v; }
    std::string itemName() const { return itemFormState().itemName; }
    void setItemName(const std::string& v) { itemFormState().itemName = v; }
    std::string itemModel() const { return itemFormState().itemModel; }
    void setItemModel(const std::string& v) { itemFormState().itemModel = v; }
    int32_t itemID() const { return itemFormState().itemID; }
    void setItemID(int32_t v) { itemFormState().itemID = v; }
    int32_t unitGroupID() const { return itemFormState().unitGroupID; }
    void setUnitGroupID(int32_t v) { itemFormState().unitGroupID = v; }
    bool ok() const { return itemFormState().ok; }
    void setOK(bool v) { itemFormState().ok = v; }
    bool dataChanged() const { return itemFormState().dataChanged; }
    void setDataChanged(bool v) { itemFormState().dataChanged = v; }
    automation::ObjectPtr vctData() const { return itemFormState().vctData; }
    void setVctData(const automation::ObjectPtr& v) { itemFormState().vctData = v; }
    automation::ObjectPtr formIcon() const { return itemFormState().formIcon; }
    void setFormIcon(const automation::ObjectPtr& v) { itemFormState().formIcon = v; }
};

}  // namespace QelRetailItem
