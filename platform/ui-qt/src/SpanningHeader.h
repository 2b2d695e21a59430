#pragma once
// A grid's column titles where a title spans the columns after it (a
// spreadsheet grid's header cell joined over a lookup button's column): the
// title is drawn once across the columns it covers, which draw no title of
// their own. The model tells the span of each section by HeaderSpanRole.
#include <QHeaderView>

namespace uiqt {

class SpanningHeader : public QHeaderView {
public:
    // headerData(section, Qt::Horizontal, HeaderSpanRole): a QPoint of the
    // first section of the span holding the section and the span's count of
    // sections; nothing for a section alone.
    static constexpr int HeaderSpanRole = Qt::UserRole + 40;

    explicit SpanningHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

}  // namespace uiqt
