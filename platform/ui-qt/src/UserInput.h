#pragma once
// The one road from a window into the forms: keys, typed text, clicks and
// choices made in widgets become the runtime's user actions (the entry
// points the script driver uses), and nothing else changes the model.
#include <QObject>
#include <QPoint>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "ui/Control.h"
#include "ui/Keyboard.h"

class QKeyEvent;
class QWidget;

namespace uiqt {

// How a widget's mouse clicks reach its control.
enum class ClickRoute {
    Press,   // button-like: the click on release inside (userClick), double-click userDblClick
    Focus,   // text-like: a press moves the focus there, keys do the rest
    Native,  // the widget's own signals (lists, grids, tabs) call the control
    None,    // shows only
};

// Runs a user action: an error of the action itself (a hidden control
// clicked) beeps; a stop of the driver (the script failed, the input
// ended) is kept and thrown again by the front end's loop, outside Qt's
// event handlers, which exceptions must not cross.
void runUserAction(const std::function<void()>& action);
// A slot that runs a user action on a control that may be gone by the time
// Qt calls back (then it does nothing); the slot's arguments follow the
// control: onControl(box, [](ui::InputTool& b) { b.userClickButton(); }).
template <class T, class F>
auto onControl(T& c, F f) {
    return [weak = c.weak_from_this(), f](auto&&... args) {
        auto keep = weak.lock();
        if (auto* t = dynamic_cast<T*>(keep.get())) runUserAction([&] { f(*t, args...); });
    };
}
// The stop kept by runUserAction, if any (cleared).
std::exception_ptr takePendingStop();
bool stopPending();

// The key strokes a Qt key event stands for, in the runtime's terms
// (empty for keys the forms do not see, such as a lone Shift).
std::vector<ui::KeyStroke> strokesOfKeyEvent(const QKeyEvent& e);

// The event filter of every widget that shows a control.
class UserInputFilter : public QObject {
public:
    static UserInputFilter& instance();
    // Routes the widget's keys (and its clicks by `route`) to `control`.
    void attach(QWidget& widget, ui::Control& control, ClickRoute route);
    // The right button on the widget (attached before): `at` (the widget's
    // pixels) becomes current as the kind's right-click makes it (a row, a
    // cell, a node) through a user action, before the control's edit menu
    // shows. A box without one takes the focus (Control::userRightClick);
    // other widgets (buttons, labels) take the right button as nothing.
    void onRightClick(QWidget& widget, std::function<void(QPoint at)> rightClickAt);
    // The left button pressed on a list's, a grid's or a tree's widget
    // (attached before, with the Native route) and released elsewhere: the
    // widget sees no move while the button is held (it would select, or
    // move its current row, past the control), and `dragged` is told where
    // the button went down and came up (the widget's pixels) as it comes up.
    // It makes what the press chose current through the kind's own road
    // (what lies between the two points too, where the kind selects several)
    // and does nothing where both lie on the same item, which the widget's
    // own click takes.
    void onDrag(QWidget& widget, std::function<void(QPoint from, QPoint to)> dragged);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace uiqt
