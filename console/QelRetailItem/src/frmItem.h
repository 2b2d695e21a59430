#pragma once
// The item price and barcode form: one grid row per unit of the item, with
// its conversion rate, barcode, retail price and member price.
#include <memory>
#include <string>

#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/Label.h"
#include "ui/SpreadGrid.h"

namespace QelRetailItem {

class frmItem : public ui::Form {
public:
    // Grid columns.
    static constexpr int ColUnit = 1;
    static constexpr int ColCoefficient = 2;
    static constexpr int ColBarCode = 3;
    static constexpr int ColSalePrice = 4;
    static constexpr int ColMemberPrice = 5;
    static constexpr int ColUnitID = 6;
    static constexpr int GridRows = 15;

    frmItem();

    ui::Frame& fraBasic = add<ui::Frame>("fraBasic");
    ui::Label& lblNumber = add<ui::Label>("lblNumber");
    ui::Label& lblName = add<ui::Label>("lblName");
    ui::Label& lblModel = add<ui::Label>("lblModel");
    ui::SpreadGrid& Spread = add<ui::SpreadGrid>("Spread");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    ui::CommandButton& cmdDelete = add<ui::CommandButton>("cmdDelete");

    // The unit list as the unit cells offer it.
    const std::string& unitList() const { return unitList_; }
    const automation::ObjectPtr& icon() const { return icon_; }

private:
    void formLoad();
    void loadUnitList();
    void layoutGrid();
    void loadRows();
    void fillRowFromRecord(int row, automation::Object& rs);
    void unitChosen(int col, int row);
    void deleteRow();
    void accept();
    bool isUnitUsed(int32_t unitId);
    std::string cellText(int col, int row) const;
    void stopAt(int col, int row, const std::string& message);

    std::string unitList_;
    automation::ObjectPtr icon_;
};

}  // namespace QelRetailItem
