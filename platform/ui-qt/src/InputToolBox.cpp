/*
 * Builds one input row from a caption label, an edit field and a lookup button, and keeps their
 * layout in step with the model. syncParts pulls the caption, column width and button state from
 * the model; arrange turns them and the current size into geometry, and also runs on each resize.
 * Typed input goes through the attached UserInputFilter, and button clicks go to the model's
 * userClickButton.
 */
#include "InputToolBox.h"

#include <algorithm>

#include "QtLook.h"
#include "UserInput.h"
#include "ui/InputTool.h"

namespace uiqt {

namespace {
constexpr int LookupButtonWidth = 18;  // pixels
}  // namespace

InputToolBox::InputToolBox(QWidget* parent, ui::InputTool& box)
    : QWidget(parent), caption_(new QLabel(this)), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
    caption_->setTextFormat(Qt::PlainText);
    caption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit_->setFrame(true);
    edit_->setContextMenuPolicy(Qt::NoContextMenu);  // edits go through the model's keys
    edit_->setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(edit_);
    button_->setText(QString::fromUtf8("…"));
    // A click on the button leaves the keyboard focus where it was.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->hide();
    UserInputFilter::instance().attach(*edit_, box, ClickRoute::Focus);
    QObject::connect(button_, &QToolButton::clicked,
                     onControl(box, [](ui::InputTool& b, bool) { b.userClickButton(); }));
}

void InputToolBox::syncParts(const ui::InputTool& box) {
    const QString text = withoutAccessKeys(box.caption());
    if (caption_->text() != text) caption_->setText(text);
    if (caption_->font() != font()) caption_->setFont(font());
    const int pixels = pixelsOfTwips(box.editFieldLeft());
    // Compared before setVisible below changes the button. isVisibleTo is used because isVisible
    // is false for a child while its window is hidden.
    const bool arranged = pixels == captionPixels_ && button_->isVisibleTo(this) == box.popButton();
    captionPixels_ = pixels;
    button_->setVisible(box.popButton());
    if (!arranged) arrange();
}

void InputToolBox::resizeEvent(QResizeEvent*) { arrange(); }

void InputToolBox::arrange() {
    // Capped at the width so the space left over is not negative. At 200 by 21 with a caption of
    // 60, the button gets 18 and the edit field 122.
    const int h = height(), captionWidth = std::min(captionPixels_, width());
    // The lookup button as narrow as a drop-down arrow: the box's text keeps the room.
    const int buttonWidth = button_->isVisibleTo(this) ? std::min({h, LookupButtonWidth, width() - captionWidth}) : 0;
    caption_->setGeometry(0, 0, captionWidth, h);
    caption_->setVisible(captionWidth > 0);
    edit_->setGeometry(captionWidth, 0, std::max(0, width() - captionWidth - buttonWidth), h);
    button_->setGeometry(width() - buttonWidth, 0, buttonWidth, h);
}

}  // namespace uiqt
