/*
 * Shows a printout's pages as read-only text, one at a time. The buttons and the constructor all
 * go through showPage, which keeps page_ in range and refreshes both the text and the page label.
 * The window holds its own copy of the printout, so it does not depend on the caller's.
 */
#include "PrintPreviewWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "QtLook.h"

namespace uiqt {

PrintPreviewWindow::PrintPreviewWindow(const ui::Printout& printout)
    : printout_(printout), text_(new QPlainTextEdit(this)), where_(new QLabel(this)) {
    setObjectName("uiqtPrintPreview");
    setWindowTitle(QString::fromUtf8("打印预览 - ") + qtText(printout.title));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The printout is laid out in columns of characters (a Chinese one two wide).
    QFont mono(QString::fromUtf8("Noto Sans Mono CJK SC"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(13);
    text_->setFont(mono);
    auto* previous = new QPushButton(QString::fromUtf8("上一页"), this);
    previous->setObjectName("previous");
    auto* next = new QPushButton(QString::fromUtf8("下一页"), this);
    next->setObjectName("next");
    auto* close = new QPushButton(QString::fromUtf8("关闭"), this);
    close->setObjectName("close");
    QObject::connect(previous, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    QObject::connect(next, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    // The local button named close hides QWidget::close, hence the explicit this.
    QObject::connect(close, &QPushButton::clicked, this, [this] { this->close(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(previous);
    buttons->addWidget(next);
    buttons->addWidget(where_, 1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(text_, 1);
    // Closing deletes the window, so it must be created with new and not used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(800, 600);
    showPage(0);
}

void PrintPreviewWindow::showPage(int page) {
    // With 3 pages, asking for -1 gives 0 and asking for 3 gives 2. With no pages it stays 0, the
    // text is empty and the label reads page 1 of 1.
    page_ = std::clamp(page, 0, std::max(0, pageCount() - 1));
    QString text;
    if (page_ < pageCount())
        for (const auto& line : printout_.pages[static_cast<size_t>(page_)]) text += qtText(line) + u'\n';
    text_->setPlainText(text);
    where_->setText(QString::fromUtf8("第 %1 页，共 %2 页").arg(page_ + 1).arg(std::max(1, pageCount())));
}

QString PrintPreviewWindow::pageText() const { return text_->toPlainText(); }

}  // namespace uiqt
