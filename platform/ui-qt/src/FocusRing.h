#pragma once
// The focus mark of a list or a grid: while it has the focus, its frame is
// drawn in the highlight colour, as a box's frame is when it has the focus,
// so that the person sees where the keys go even in a list with no row.
//
//   new FocusRing(*view);   // a child of the view, over it; goes with it
#include <QWidget>

class QAbstractScrollArea;

namespace uiqt {

class FocusRing : public QWidget {
public:
    explicit FocusRing(QAbstractScrollArea& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QAbstractScrollArea& view_;
};

}  // namespace uiqt
