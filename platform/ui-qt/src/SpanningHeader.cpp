/*
 * Lets neighbouring header sections share one title: each asks the model for its span and, if
 * there is one, paints the whole span clipped to its own rectangle.
 */
#include "SpanningHeader.h"

#include <QPainter>

namespace uiqt {

void SpanningHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QVariant span = model() ? model()->headerData(logicalIndex, Qt::Horizontal, HeaderSpanRole) : QVariant();
    if (!span.isValid()) return QHeaderView::paintSection(painter, rect, logicalIndex);
    // The span's title across all its sections, from whichever of them is painted.
    const QPoint firstAndCount = span.toPoint();
    // The point holds the first section and the count: (2, 3) covers sections 2 to 4.
    const int first = firstAndCount.x(), last = first + firstAndCount.y() - 1;
    const int left = sectionViewportPosition(first);
    const int right = sectionViewportPosition(last) + sectionSize(last);
    painter->save();
    painter->setClipRect(rect);
    QHeaderView::paintSection(painter, QRect(left, rect.top(), right - left, rect.height()), first);
    painter->restore();
}

}  // namespace uiqt
