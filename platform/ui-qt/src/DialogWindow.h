#pragma once
// A dialog of the dialog host as a window: message boxes with the runtime's
// buttons and icons, input boxes, file dialogs and the host's pickers. It
// answers the runtime's open dialog with what the user chose and closes;
// the runtime's loop waiting for the answer goes on.
#include <QDialog>

#include "ui/Dialogs.h"

class QFileDialog;
class QLineEdit;
class QListWidget;

namespace uiqt {

class DialogWindow : public QDialog {
public:
    // `record` is the runtime's index of the dialog in its log.
    DialogWindow(const ui::DialogRequest& request, size_t record);
    size_t record() const { return record_; }
    // Answered here, or elsewhere (a script's answer, a key the runtime
    // took), or forgotten by the runtime.
    bool answered() const;

protected:
    // 确定, Enter on it and a double-click on a choice: the answer of the
    // boxes and choices, given and hidden as 取消's is, never through
    // QDialog's own closing (which would take the dialog for the last
    // window of the program and close the forms behind it).
    void accept() override;
    // Esc and the close box: the answer of closing without a choice, and no
    // closing where the box must be answered.
    void reject() override;
    void closeEvent(QCloseEvent* e) override;
    // A message box takes a button's access key typed alone ("y" for
    // 是(&Y)), as the boxes of the system the forms come from do.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void answer(const ui::DialogAnswer& a);
    ui::DialogRequest request_;
    size_t record_;
    bool answered_ = false;
    QLineEdit* input_ = nullptr;
    QListWidget* choices_ = nullptr;
    QFileDialog* files_ = nullptr;
};

}  // namespace uiqt
