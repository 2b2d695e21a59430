#pragma once
// A label's caption drawn as the design font draws it: its characters at
// the label's top. The design font's line is as high as its characters;
// the CJK font that stands in for it has room above and below them, which
// would push the characters of a label as high as its font out at the
// bottom. The caption is drawn that room higher.
#include <QLabel>

namespace uiqt {

class CaptionLabel : public QLabel {
public:
    explicit CaptionLabel(QWidget* parent);
    // Where the caption's line is drawn (its top above the label's when the
    // font's line has room above its characters).
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace uiqt
