#pragma once
// The number input dialog: like the text input dialog, with a key filter
// that lets only a number (or, while typing, a lone sign or point) into the
// box.
#include <string_view>

#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/SkinControl.h"
#include "ui/TextBox.h"

namespace ZarVBF {

class frmInputNumber : public ui::Form {
public:
    frmInputNumber();
    const automation::ClassInfo& classInfo() const override;

    // Empty, a number, or (while the box has the focus) "-" or "." alone;
    // never a text that ends with "-".
    bool IsValidNumberText(std::string_view text) const;
    bool editing() const { return editing_; }

    ui::Label& lbl = add<ui::Label>("lbl");
    ui::TextBox& txt = add<ui::TextBox>("txt");
    ui::CommandButton& btnOK = add<ui::CommandButton>("btnOK");
    ui::CommandButton& btnCancel = add<ui::CommandButton>("btnCancel");
    ui::SkinControl& cmlISIC = add<ui::SkinControl>("cmlISIC");

private:
    void filterKey(int& keyAscii);
    bool editing_ = false;
};

}  // namespace ZarVBF
