/*
 * Puts a label and a wait cursor up for the length of a wait and takes both down again. begin()
 * and end() keep three things in step: the label, the application's stack of override cursors and
 * the count that waiting() reads.
 */
#include "WaitNotice.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>

#include <algorithm>

#include "QtLook.h"
#include "ui/Texts.h"

namespace uiqt {

namespace {
// Shared by all notices, so waiting() needs no particular one.
int noticesShown = 0;
}  // namespace

WaitNotice::~WaitNotice() { end(); }

void WaitNotice::begin(QWidget* window) {
    // Beginning again on a notice already shown replaces it, so its cursor and count are not added
    // twice.
    end();
    ++noticesShown;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursor_ = true;
    if (window) {
        label_ = new QLabel(qtText(ui::uiText("正在等待数据库：其他用户可能正在使用它……")), window);
        label_->setObjectName("waitNotice");
        label_->setFrameStyle(QFrame::Box | QFrame::Plain);
        label_->setMargin(8);
        label_->setAutoFillBackground(true);
        label_->adjustSize();
        label_->move(std::max(0, (window->width() - label_->width()) / 2),
                     std::max(0, (window->height() - label_->height()) / 2));
        label_->raise();
        label_->show();
    }
    keepDrawn();
}

void WaitNotice::keepDrawn() {
    // Paints and the window system's own events (a window uncovered), not
    // the person's input, which waits for the end of the wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WaitNotice::end() {
    // The label is null here if its window was deleted first, as a child goes with its parent.
    if (label_) delete label_.data();
    // Makes a second end(), such as the destructor's, harmless to the cursor stack and the count.
    if (!cursor_) return;
    cursor_ = false;
    --noticesShown;
    QApplication::restoreOverrideCursor();
}

QWidget* WaitNotice::shown() const { return label_.data(); }

bool WaitNotice::waiting() { return noticesShown > 0; }

}  // namespace uiqt
