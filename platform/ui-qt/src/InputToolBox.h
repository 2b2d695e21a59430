#pragma once
// The host's input box as a window: its caption at the left (as wide as the
// box's caption column, or as the caption is drawn), the edit field in the
// rest and, where the box has one, the lookup button at its right. The
// edit field is the box's focus: keys typed there go to the box's model;
// the button is the box's lookup button (ButtonClick).
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace ui {
class InputTool;
}

namespace uiqt {

class InputToolBox : public QWidget {
public:
    InputToolBox(QWidget* parent, ui::InputTool& box);
    // Brings the caption, its column and the button in line with the model
    // (the edit field's text is the kind's row to show).
    void syncParts(const ui::InputTool& box);
    QLineEdit& edit() const { return *edit_; }
    QLabel& caption() const { return *caption_; }
    QToolButton& button() const { return *button_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void arrange();
    QLabel* caption_;
    QLineEdit* edit_;
    QToolButton* button_;
    int captionPixels_ = 0;
};

}  // namespace uiqt
