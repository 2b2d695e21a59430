#pragma once
// The bill exchange's modal list window: a recordset shown in a read-only
// grid with numbered rows (in practice the goods whose stock does not cover
// a run), which the user can copy into an Excel workbook.
#include <memory>
#include <string>

#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/PictureBox.h"
#include "ui/SpreadGrid.h"

namespace ado {
class Recordset;
}

namespace QelBusinessExchange {

class frmList : public ui::Form {
public:
    frmList();

    ui::Label& lblTip = add<ui::Label>("lblTip");
    ui::SpreadGrid& fpList = add<ui::SpreadGrid>("fpList");
    ui::PictureBox& picControl = add<ui::PictureBox>("picControl");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdExcel = add<ui::CommandButton>("cmdExcel");

    // Fills the grid from the recordset's current position to its end and
    // shows the window modally; returns when it is closed. Header entries
    // may begin with "<", "^" or ">" (left, centre, right); format entry n
    // formats field n - 1. Raises when the format string has fewer entries
    // than the recordset has fields.
    void ShowList(const std::string& caption, const std::string& tip, ado::Recordset& rs, const std::string& header,
                  const std::string& format);

private:
    void layoutColumns(const std::string& header);
    void fill(ado::Recordset& rs, const std::string& format);
    void sizeColumns();
};

// A new list window, shown modally.
void showList(const std::string& caption, const std::string& tip, ado::Recordset& rs, const std::string& header,
              const std::string& format);

}  // namespace QelBusinessExchange
