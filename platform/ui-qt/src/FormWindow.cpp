#include "FormWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

#include "QtLook.h"
#include "WidgetGraveyard.h"
#include "WindowKeyboard.h"
#include "ui/Application.h"

namespace uiqt {

namespace {

// The form's top-level widget: the close box is the user's request to
// close the form (QueryUnload decides), never a close by Qt.
class FormSurface : public QWidget {
public:
    explicit FormSurface(ui::Form& f) : form_(f.weak_from_this()) {}

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        auto keep = form_.lock();
        if (auto* f = dynamic_cast<ui::Form*>(keep.get())) runUserAction([f] { f->unload(ui::vbFormControlMenu); });
    }
    // A person's resize of a sizable window is the form's resize (its
    // resize routine runs); the window's own resizes to the model's size
    // come back here equal and do nothing.
    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        auto keep = form_.lock();
        auto* f = dynamic_cast<ui::Form*>(keep.get());
        if (!f || !f->isLoaded() || !f->sizable()) return;
        const QSize now = e->size();
        if (now == QSize(pixelsOfTwips(f->innerWidth()), pixelsOfTwips(f->scaleHeight()))) return;
        runUserAction([f, now] { f->resizeClient(now.width() * ui::TwipsPerPixel, now.height() * ui::TwipsPerPixel); });
    }

private:
    std::weak_ptr<automation::Object> form_;
};

// The control's colours while it is enabled (the window active or not). A
// disabled control keeps the style's disabled text and, for boxes, its
// disabled face: it is drawn as disabled whatever its own colours.
QPalette paletteOf(const QWidget& w, const ui::Control& c) {
    QPalette p = QApplication::palette(&w);
    const QColor fore = colorOfOle(c.foreColor()), back = colorOfOle(c.backColor());
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) p.setColor(group, role, fore);
        for (auto role : {QPalette::Window, QPalette::Base}) p.setColor(group, role, back);
    }
    p.setColor(QPalette::Disabled, QPalette::Window, back);
    return p;
}

void applyLooks(QWidget& w, const ui::Control& c) {
    QFont font = fontOf(c.font());
    if (w.font() != font) w.setFont(font);
    if (const QPalette p = paletteOf(w, c); p != w.palette()) w.setPalette(p);
    QString tip = qtText(c.toolTipText());
    if (w.toolTip() != tip) w.setToolTip(tip);
}

}  // namespace

FormWindow::FormWindow(ui::Form& form) : form_(form.weak_from_this()), window_(new FormSurface(form)) {
    window_->setObjectName(qtText(form.name()));
    window_->setAutoFillBackground(true);
    UserInputFilter::instance().attach(*window_, form, ClickRoute::None);
}

FormWindow::~FormWindow() { buryWidget(window_); }

ui::Form* FormWindow::form() const { return dynamic_cast<ui::Form*>(form_.lock().get()); }

QWidget* FormWindow::widgetOf(const ui::Control& c) const {
    auto it = views_.find(&c);
    return it == views_.end() ? nullptr : it->second.widget;
}

FormWindow::ControlView& FormWindow::viewOf(ui::Control& c) {
    auto it = views_.find(&c);
    if (it != views_.end() && !it->second.control.expired()) return it->second;
    // Containers first: a control's widget is a child of its container's.
    QWidget* parent = window_;
    if (ui::Control* k = c.container()) {
        ControlView& host = viewOf(*k);
        if (host.widget) parent = childHostOf(*host.widget);
    }
    ControlView v;
    v.control = c.weak_from_this();
    v.kind = &kindOf(c);
    v.parent = parent;
    v.widget = showsNothing(c) ? nullptr : v.kind->create(c, parent);
    if (v.widget) {
        v.widget->setObjectName(qtText(c.displayName()));
        v.widget->setFocusPolicy(c.canTakeFocus() ? Qt::ClickFocus : Qt::NoFocus);
        UserInputFilter::instance().attach(*v.widget, c, v.kind->route);
    }
    return views_[&c] = v;
}

void FormWindow::syncControl(ui::Control& c, ControlView& v) {
    QWidget* w = v.widget;
    if (!w) return;
    QWidget* parent = window_;
    if (ui::Control* k = c.container())
        if (QWidget* host = viewOf(*k).widget) parent = childHostOf(*host);
    if (w->parentWidget() != parent) {
        w->setParent(parent);
        v.parent = parent;
    }
    QRect r = rectOfControl(c);
    if (w->geometry() != r) w->setGeometry(r);
    if (w->isEnabled() != c.enabled()) w->setEnabled(c.enabled());
    applyLooks(*w, c);
    v.kind->sync(c, *w);
    const ui::Control* k = c.container();
    bool shown = c.visible() && (!k || k->pageShown(c.containerPage()));
    if (w->isVisibleTo(parent) != shown) w->setVisible(shown);
}

// A centred window opens in the middle of the window that was active (its
// owner) or of the screen, as this window system's screen is, not the
// runtime's.
QPoint FormWindow::centredPlace(const ui::Form& f) const {
    const QWidget* owner = QApplication::activeWindow();
    QRect around;
    if (f.startUpPosition() == ui::vbStartUpOwner && owner && owner != window_ && owner->isVisible())
        around = owner->frameGeometry();
    else if (const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen())
        around = screen->availableGeometry();
    const QSize outer = window_->frameGeometry().size().expandedTo(window_->size());
    return around.center() - QPoint(outer.width() / 2, outer.height() / 2);
}

void FormWindow::syncFocus(ui::Form& f) {
    if (ui::app().activeForm() != &f) return;
    // The control that has the focus draws its mark (a button's, a check
    // box's, a tab's focus frame) however the focus came to it: the keys
    // go there, and the person must see where.
    if (!window_->testAttribute(Qt::WA_KeyboardFocusChange)) window_->setAttribute(Qt::WA_KeyboardFocusChange);
    // While the runtime waits on a message box or a picker, that window is
    // on top and has the keys: the form behind it, drawn again meanwhile,
    // must not come up over it, where the clerk could no longer click it.
    if (!hasKeyboard(*window_) && !ui::app().openDialog()) {
        if (QGuiApplication::platformName() != "offscreen") window_->raise();  // offscreen has no stacking
        takeKeyboard(*window_);
    }
    ui::Control* c = f.activeControl();
    QWidget* w = c ? widgetOf(*c) : nullptr;
    if (!w || !w->isVisible()) {
        if (!window_->hasFocus() && !w) window_->setFocus(Qt::OtherFocusReason);
        return;
    }
    QWidget* target = w->focusProxy() ? w->focusProxy() : w;
    if (auto* combo = dynamic_cast<QComboBox*>(w); combo && combo->lineEdit()) target = combo->lineEdit();
    if (!target->hasFocus()) target->setFocus(Qt::OtherFocusReason);
}

void FormWindow::sync() {
    ui::Form* f = form();
    if (!f) {
        window_->hide();
        return;
    }
    // Controls removed from the form take their widgets along.
    for (auto it = views_.begin(); it != views_.end();) {
        if (it->second.control.expired() || it->first->form() != f) {
            buryWidget(it->second.widget);
            it = views_.erase(it);
        } else {
            ++it;
        }
    }
    QString title = qtText(f->caption());
    if (window_->windowTitle() != title) window_->setWindowTitle(title);
    applyLooks(*window_, *f);
    const QSize client(std::max(1, pixelsOfTwips(f->innerWidth())), std::max(1, pixelsOfTwips(f->scaleHeight())));
    if (f->sizable()) {
        // A person may make it larger, never smaller than it is designed.
        const QSize least(pixelsOfTwips(f->designedClientWidth()), pixelsOfTwips(f->designedClientHeight()));
        if (window_->minimumSize() != least) window_->setMinimumSize(least);
        if (window_->maximumSize() != QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
            window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (window_->size() != client) window_->resize(client);
    } else if (window_->size() != client || window_->minimumSize() != client) {
        window_->setFixedSize(client);
    }
    for (const auto& c : f->controls()) syncControl(*c, viewOf(*c));

    const bool shown = f->isLoaded() && f->visible();
    const bool modal = f->isShownModal();
    if (modal != modal_ && window_->isVisible()) window_->hide();  // modality changes only on a hidden window
    modal_ = modal;
    // A form without a title bar is drawn with no window frame of its own.
    const bool frameless = !f->hasTitleBar();
    if (window_->windowFlags().testFlag(Qt::FramelessWindowHint) != frameless) {
        const bool wasVisible = window_->isVisible();
        window_->setWindowFlag(Qt::FramelessWindowHint, frameless);  // hides the window
        if (wasVisible && shown) window_->show();
    }
    window_->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    if (shown && !window_->isVisible()) {
        if (f->startUpPosition() == ui::vbStartUpManual)
            window_->move(pixelsOfTwips(f->left()), pixelsOfTwips(f->top()));
        else if (!placed_) window_->move(centredPlace(*f));
        placed_ = true;
        window_->show();
    } else if (!shown && window_->isVisible()) {
        window_->hide();
    }
    if (shown) syncFocus(*f);
}

}  // namespace uiqt
