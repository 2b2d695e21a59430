/*
 * Keeps a file dialog's settings in plain fields that a caller fills in before showing the dialog
 * and reads back afterwards.
 */
#pragma once
// The common dialog control: ShowOpen and ShowSave go through the dialog
// host; FileName holds the answer. With CancelError a cancelled dialog
// raises error 32755.
#include "ui/Control.h"

namespace ui {

class CommonDialog : public Control {
public:
    // Control answers false here; true means nothing is drawn or laid out for the dialog, although
    // it still inherits a position and size.
    bool windowless() const override { return true; }
    CommonDialog();
    const automation::ClassInfo& classInfo() const override;

    void showOpen();
    void showSave();

    // The accessors below read and write these same fields unchecked, so direct access and a
    // setter have the same effect.
    std::string dialogTitle, fileName, filter, initDir;
    int filterIndex = 1;
    int flags = 0;
    // Off by default: a caller relying on error 32755 must set it before showing the dialog.
    bool cancelError = false;

    const std::string& getDialogTitle() const { return dialogTitle; }
    void setDialogTitle(const std::string& v) { dialogTitle = v; }
    const std::string& getFileName() const { return fileName; }
    void setFileName(const std::string& v) { fileName = v; }
    const std::string& getFilter() const { return filter; }
    void setFilter(const std::string& v) { filter = v; }
    const std::string& getInitDir() const { return initDir; }
    void setInitDir(const std::string& v) { initDir = v; }
    int getFilterIndex() const { return filterIndex; }
    void setFilterIndex(int v) { filterIndex = v; }
    int getFlags() const { return flags; }
    void setFlags(int v) { flags = v; }
    bool getCancelError() const { return cancelError; }
    void setCancelError(bool v) { cancelError = v; }

private:
    void show(bool save);
};

}  // namespace ui
