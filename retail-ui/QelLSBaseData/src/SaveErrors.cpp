/*
 * Chooses the failure message by error number alone, passing everything except a record-changed
 * error whole to the framework, and confirms successful saves in a box.
 */
#include "SaveErrors.h"

#include "ZarVBF/Language.h"
#include "ZarVBF/XWF.h"
#include "host/RecordAsRead.h"
#include "ui/Dialogs.h"

namespace QelLSBaseData {

void ShowSaveError(const automation::ErrorState& error) {
    if (error.number == host::RecordChangedError) ZarVBF::XWF::global().alert(host::RecordChangedText);
    else ZarVBF::XWF::global().handleError(error);
}

void TellSaved() { ui::MsgBox(ZarVBF::translate("已保存"), ui::vbOKOnly | ui::vbInformation, "信息提示"); }

}  // namespace QelLSBaseData
