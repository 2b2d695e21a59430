#pragma once
// The card-type upgrade: finds the cards that reach a largest single spend,
// a total spend and accumulated points (optionally of one card type), lets
// the user tick them and moves the ticked ones to a target type with the
// same points and stored-value settings. The found cards also fill a ledger
// list that sorts, prints, previews and exports.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QelMCBaseData/BaseDetail.h"
#include "lumo/Dictionary.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/InputTool.h"
#include "ui/Label.h"
#include "ui/LedgerGrid.h"
#include "ui/PictureBox.h"
#include "ui/SkinControl.h"
#include "ui/SpreadGrid.h"
#include "ui/Toolbar.h"

namespace ado {
class Recordset;
}

namespace QelMCBaseData {

class frmCardTypeUp : public ui::Form {
public:
    frmCardTypeUp();

    // The search of the boxes' thresholds and card type (values written as
    // plain numbers and quoted text).
    std::string buildUpgradeSearchSql();
    static std::vector<TypeFieldSpec> ledgerFields();

    ui::Toolbar& tblViewItem = add<ui::Toolbar>("tblViewItem");
    ui::InputTool& itCardType = add<ui::InputTool>("itCardType");
    ui::InputTool& itAmountSingle = add<ui::InputTool>("itAmountSingle");
    ui::InputTool& itAmount = add<ui::InputTool>("itAmount");
    ui::InputTool& itIntegral = add<ui::InputTool>("itIntegral");
    ui::CommandButton& cmdSearch = add<ui::CommandButton>("cmdSearch");
    ui::PictureBox& picCard = add<ui::PictureBox>("picCard");
    ui::PictureBox& picItemTitle = add<ui::PictureBox>("picItemTitle");
    ui::SpreadGrid& fpCard = add<ui::SpreadGrid>("fpCard");
    ui::LedgerGrid& Ldg = add<ui::LedgerGrid>("Ldg");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    // Geometry: the designed places, and the resize routine.
    void designLayout();
    void arrangeControls();
    void formLoad();
    void search();
    void fillGrid();
    void fillLedger();
    void toolClicked(const std::string& tool);
    void tickAll(bool on);
    void upgrade();
    // The ticked cards' numbers, each quoted for SQL.
    std::vector<std::string> selectedCards();
    // False when no ticked card may move; an incompatible card is named and
    // its entry replaced by '' (a key that matches no card).
    bool checkUpgradeCompatibility(std::vector<std::string>& selected);
    // Sets the target type on the cards (quoted ids; "''" for one kept), each
    // from the type it was listed with, and logs it, in one transaction.
    // False where head office, sharing the cards, could not take the change:
    // the replay has told the clerk it waits, in place of "已保存"; false too,
    // with nothing saved, where whether the shop shares cards could not be
    // read (that is told).
    bool upgradeSelectedCards(const std::vector<std::string>& selected);
    void sortLedger(int col, bool ascending, bool& handled);
    void printLedger(bool preview);
    void exportLedger();
    void cardTypeEntered();
    void cardTypePicker();
    void cardTypeLeft();
    void namePicked(const std::string& id, const std::string& number, const std::string& name);

    std::string searchSql_;
    std::shared_ptr<ado::Recordset> searchResult_;
    std::map<std::string, std::string> listedTypes_;  // each listed card's type, by card number
    std::shared_ptr<BaseDetail> ledgerRows_;
    std::shared_ptr<lumo::Dictionary> columnMap_;
    automation::ObjectPtr nameList_;
};

}  // namespace QelMCBaseData
