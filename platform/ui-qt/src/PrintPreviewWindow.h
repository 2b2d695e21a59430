#pragma once
// A printout asked for as a preview: a window with its pages, one at a time,
// and buttons to turn them.
#include <QWidget>

#include "ui/Printing.h"

class QLabel;
class QPlainTextEdit;

namespace uiqt {

class PrintPreviewWindow : public QWidget {
public:
    explicit PrintPreviewWindow(const ui::Printout& printout);
    int pageShown() const { return page_; }
    int pageCount() const { return static_cast<int>(printout_.pages.size()); }
    void showPage(int page);  // 0-based, clamped
    QString pageText() const;

private:
    ui::Printout printout_;
    int page_ = 0;
    QPlainTextEdit* text_;
    QLabel* where_;
};

}  // namespace uiqt
