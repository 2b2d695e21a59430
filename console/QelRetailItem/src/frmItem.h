#pragma once
// The item price and barcode form: one grid row per unit of the item, with
// its conversion rate, barcode, retail price and member price.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
    static constexpr double MaxPrice = 99999999.9999;
    static constexpr int PriceDecimals = 4;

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
    // Checks the rows and hands them to the host (OK); false, told, when a row does not pass.
    bool handOver();
    // Closing over rows a save failed on asks whether to save them.
    bool isUnitUsed(int32_t unitId);
    std::string cellText(int col, int row) const;
    void stopAt(int col, int row, const std::string& message);

    // Prices: text the grid refused (not a number, or out of range) is told
    // at once and kept until the cell takes a price, so that OK cannot save
    // the value the cell fell back to.
    static bool isPriceColumn(int col) { return col == ColSalePrice || col == ColMemberPrice; }
    static std::string priceMessage(int col, int row);
    // A price with more decimals than the grid shows (and the import takes).
    static std::string decimalsMessage(int col, int row, const std::string& typed);
    void priceTyped(int col, int row);
    void priceEditEnded(int col, int row, bool changed);
    void priceKey(int& keyAscii);
    // A row cleared or deleted (the rows below move up) takes its refusals along.
    void forgetRefusedPrices(int row, bool rowDeleted);
    // The saved rows as read when the form loaded, to refuse a save over
    // rows that someone else changed meanwhile (empty when the host handed
    // the rows in).
    std::vector<std::string> savedRows() const;
    bool rowsChangedSinceLoad() const;

    std::string unitList_;
    automation::ObjectPtr icon_;
    std::map<std::pair<int, int>, std::string> typedPrices_;  // by (col, row), while the cell is edited
    // The prices refused as typed, by cell, with why.
    std::map<std::pair<int, int>, std::string> refusedPrices_;
    bool rowsFromDatabase_ = false;
    std::vector<std::string> loadedRows_;
};

}  // namespace QelRetailItem
