/*
 * Turns ShowOpen and ShowSave into a DialogRequest filled from the control's properties, and
 * stores the answer in fileName. Both go through show(), where they differ in the dialog kind and
 * the default title. Cancelling leaves fileName as it was.
 */
#include "ui/CommonDialog.h"

#include "automation/ClassInfo.h"
#include "ui/Dialogs.h"

namespace ui {

CommonDialog::CommonDialog() : Control("CommonDialog") { setTabStop(false); }

void CommonDialog::showOpen() { show(false); }
void CommonDialog::showSave() { show(true); }

void CommonDialog::show(bool save) {
    DialogRequest r;
    r.kind = save ? DialogKind::SaveFile : DialogKind::OpenFile;
    r.title = dialogTitle.empty() ? (save ? "Save As" : "Open") : dialogTitle;
    r.filter = filter;
    r.initialDirectory = initDir;
    // The last file name is offered as the default text, so a second dialog starts from the
    // earlier answer.
    r.defaultText = fileName;
    r.style = vbOKCancel;
    DialogAnswer a = ShowDialog(r);
    if (a.cancelled()) {
        // With cancelError set, the caller learns of the cancel by error 32755; otherwise the call
        // returns normally and an unchanged fileName is the outcome.
        if (cancelError) automation::raise(32755, "CommonDialog", "Cancel was selected.");
        return;
    }
    fileName = a.text;
}

const automation::ClassInfo& CommonDialog::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("CommonDialog");
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<CommonDialog> c(i);
        c.method("ShowOpen", &CommonDialog::showOpen);
        c.method("ShowSave", &CommonDialog::showSave);
        c.property("DialogTitle", &CommonDialog::getDialogTitle, &CommonDialog::setDialogTitle);
        c.property("FileName", &CommonDialog::getFileName, &CommonDialog::setFileName);
        c.property("Filter", &CommonDialog::getFilter, &CommonDialog::setFilter);
        c.property("InitDir", &CommonDialog::getInitDir, &CommonDialog::setInitDir);
        c.property("FilterIndex", &CommonDialog::getFilterIndex, &CommonDialog::setFilterIndex);
        c.property("Flags", &CommonDialog::getFlags, &CommonDialog::setFlags);
        c.property("CancelError", &CommonDialog::getCancelError, &CommonDialog::setCancelError);
        return i;
    }();
    return info;
}

}  // namespace ui
