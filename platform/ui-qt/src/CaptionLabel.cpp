/*
 * Draws a label's plain text itself, moved up by half the room its font's line leaves around the
 * characters.
 */
#include "CaptionLabel.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace uiqt {

CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

QRect CaptionLabel::textRect() const {
    const int above = std::max(0, (fontMetrics().height() - std::max(1, font().pixelSize())) / 2);
    return contentsRect().adjusted(0, -above, 0, 0);
}

void CaptionLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    style()->drawItemText(&p, textRect(), flags, palette(), isEnabled(), text(), foregroundRole());
}

}  // namespace uiqt
