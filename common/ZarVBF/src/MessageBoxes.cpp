/*
 * Shows the information and the yes/no message box, translating the title at each call; any answer
 * other than Yes counts as no.
 */
#include "MessageBoxes.h"

#include "Beep.h"
#include "ZarVBF/Language.h"
#include "ui/Dialogs.h"
#include "ui/Types.h"

namespace ZarVBF {

void alert(std::string_view msg) {
    beep();
    ui::MsgBox(msg, ui::vbOKOnly | ui::vbInformation, translate("信息提示"));
}

bool confirm(std::string_view msg, bool defaultYes) {
    int style = ui::vbYesNo | ui::vbQuestion | (defaultYes ? ui::vbDefaultButton1 : ui::vbDefaultButton2);
    return ui::MsgBox(msg, style, translate("信息提示")) == ui::vbYes;
}

}  // namespace ZarVBF
