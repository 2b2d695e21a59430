#include "UserInput.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>
#include <QWidget>

#include <optional>
#include <unordered_map>

#include "EditMenuPopup.h"
#include "QtLook.h"
#include "TextPlaces.h"
#include "WaitNotice.h"
#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "ui/Application.h"
#include "ui/EditBuffer.h"

namespace uiqt {

namespace {

std::exception_ptr& pendingStop() {
    static std::exception_ptr stop;
    return stop;
}

struct InputBinding {
    std::weak_ptr<automation::Object> control;
    ClickRoute route;
    bool pressedInside = false;
    std::optional<int> dragAnchor;  // where a press in the text began, while the button is held
    std::function<void(QPoint)> rightClickAt;
    std::function<void(QPoint, QPoint)> dragged;
    std::optional<QPoint> pressedAt;  // where the left button went down on a list, while it is held
};

std::unordered_map<QObject*, InputBinding>& inputBindings() {
    static std::unordered_map<QObject*, InputBinding> bindings;
    return bindings;
}

// The runtime's names of the keys that make no text.
const char* namedKeyNotation(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return "{ENTER}";
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return "{TAB}";
        case Qt::Key_Escape: return "{ESC}";
        case Qt::Key_Backspace: return "{BS}";
        case Qt::Key_Delete: return "{DEL}";
        case Qt::Key_Insert: return "{INS}";
        case Qt::Key_Home: return "{HOME}";
        case Qt::Key_End: return "{END}";
        case Qt::Key_Left: return "{LEFT}";
        case Qt::Key_Right: return "{RIGHT}";
        case Qt::Key_Up: return "{UP}";
        case Qt::Key_Down: return "{DOWN}";
        case Qt::Key_PageUp: return "{PGUP}";
        case Qt::Key_PageDown: return "{PGDN}";
        case Qt::Key_F1: return "{F1}";
        case Qt::Key_F2: return "{F2}";
        case Qt::Key_F3: return "{F3}";
        case Qt::Key_F4: return "{F4}";
        case Qt::Key_F5: return "{F5}";
        case Qt::Key_F6: return "{F6}";
        case Qt::Key_F7: return "{F7}";
        case Qt::Key_F8: return "{F8}";
        case Qt::Key_F9: return "{F9}";
        case Qt::Key_F10: return "{F10}";
        case Qt::Key_F11: return "{F11}";
        case Qt::Key_F12: return "{F12}";
        default: return nullptr;
    }
}

void typeText(const QString& text) {
    if (text.isEmpty()) return;
    auto strokes = ui::strokesForText(utf8Of(text));
    runUserAction([&] {
        for (const auto& k : strokes) ui::app().pressKey(k);
    });
}

// The mouse in a box's text, which the model holds with its caret and
// selection: a press puts the caret at the character it lands on (with
// Shift it selects from the other end of the selection to there), a drag
// selects, a double-click selects the word and is the box's double-click.
bool textMouse(InputBinding& b, ui::Control& control, const QMouseEvent& mouse, int at) {
    const bool left = mouse.button() == Qt::LeftButton;
    switch (mouse.type()) {
        case QEvent::MouseButtonPress:
            if (!left) return true;
            runUserAction([&] {
                if (!control.hasFocus() && !control.setFocus()) return;
                // A locked number box has no text being edited.
                ui::EditBuffer* edit = control.editedText();
                if (!edit) return;
                const int anchor = mouse.modifiers() & Qt::ShiftModifier ? edit->anchor() : at;
                b.dragAnchor = anchor;
                control.userSelectText(anchor, at);
            });
            return true;
        case QEvent::MouseMove:
            if (b.dragAnchor && (mouse.buttons() & Qt::LeftButton) && control.hasFocus())
                if (ui::EditBuffer* edit = control.editedText(); edit && edit->caret() != at)
                    runUserAction([&] { control.userSelectText(*b.dragAnchor, at); });
            return true;
        case QEvent::MouseButtonRelease:
            if (left) b.dragAnchor.reset();
            return true;
        case QEvent::MouseButtonDblClick:
            if (!left) return true;
            b.dragAnchor.reset();
            runUserAction([&] {
                if (!control.hasFocus() && !control.setFocus()) return;
                if (control.editedText()) control.userDblClickText(at);
                else control.userDblClick();
            });
            return true;
        default: return false;
    }
}

// The right button pressed on a widget: what lies under it becomes current
// (the kind's right-click), then the control's edit menu shows there.
void rightPress(InputBinding& b, ui::Control& control, QWidget& widget, const QMouseEvent& mouse) {
    if (b.rightClickAt) {
        b.rightClickAt(mouse.position().toPoint());
    } else if (b.route == ClickRoute::Focus && control.offersEditMenu()) {
        runUserAction([&] { control.userRightClick(); });
    } else {
        return;
    }
    if (!stopPending()) showEditMenu(control, widget, mouse.globalPosition().toPoint());
}

// The left button on a list, a grid or a tree whose drag the kind takes
// (UserInputFilter::onDrag): a move while it is held is the kind's (true:
// the widget does not see it), and its release away from where it went
// down tells the kind (then the widget's release goes on, which clicks
// nothing there). False for what the widget takes as ever.
bool dragMouse(InputBinding& b, const QMouseEvent& mouse) {
    switch (mouse.type()) {
        case QEvent::MouseMove: return b.pressedAt && (mouse.buttons() & Qt::LeftButton);
        case QEvent::MouseButtonRelease: {
            if (mouse.button() != Qt::LeftButton || !b.pressedAt) return false;
            const QPoint from = *b.pressedAt;
            b.pressedAt.reset();
            b.dragged(from, mouse.position().toPoint());
            return false;
        }
        default: return false;
    }
}

// The menu key, or Shift+F10: the edit menu of the control with the focus.
bool isMenuKey(const QKeyEvent& key) {
    return key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

// The wheel: a list or a grid scrolls (what it shows, which the form does
// not hold); a combo box with the focus moves its choice as its arrow keys
// do, through the form; nothing else takes it (a tab bar would change its
// tab past the form).
bool wheel(ui::Control& control, QWidget& widget, const QWheelEvent& w) {
    if (dynamic_cast<QComboBox*>(&widget)) {
        const int steps = w.angleDelta().y() / 120;
        if (steps != 0 && control.hasFocus())
            runUserAction([&] {
                for (int i = 0; i < std::abs(steps); ++i)
                    ui::app().pressKey(ui::parseSendKeys(steps > 0 ? "{UP}" : "{DOWN}").front());
            });
        return true;
    }
    return dynamic_cast<QTabBar*>(&widget) != nullptr;
}

}  // namespace

void runUserAction(const std::function<void()>& action) {
    if (pendingStop()) return;  // the loops are unwinding
    // An action under way waits for another writer: no other runs inside it.
    if (WaitNotice::waiting()) return;
    try {
        ui::app().userAction(action);
    } catch (const automation::SessionStop&) {
        pendingStop() = std::current_exception();
    } catch (const automation::AutomationError&) {
        // What the script would report as a failed command (a disabled
        // control clicked, a value it does not take): the user hears it.
        ui::app().beep();
    }
}

std::exception_ptr takePendingStop() {
    auto e = pendingStop();
    pendingStop() = nullptr;
    return e;
}

bool stopPending() { return pendingStop() != nullptr; }

std::vector<ui::KeyStroke> strokesOfKeyEvent(const QKeyEvent& e) {
    const auto mods = e.modifiers();
    std::string prefix;
    if (mods & Qt::ShiftModifier || e.key() == Qt::Key_Backtab) prefix += '+';
    if (mods & Qt::ControlModifier) prefix += '^';
    if (mods & Qt::AltModifier) prefix += '%';
    if (const char* name = namedKeyNotation(e.key())) return ui::parseSendKeys(prefix + name);
    if ((mods & (Qt::ControlModifier | Qt::AltModifier)) && e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z) {
        std::string notation = prefix;
        std::erase(notation, '+');
        notation += static_cast<char>('a' + (e.key() - Qt::Key_A));
        return ui::parseSendKeys(((mods & Qt::ShiftModifier) ? "+" : "") + notation);
    }
    const QString text = e.text();
    if (text.isEmpty() || !text[0].isPrint()) return {};
    return ui::strokesForText(utf8Of(text));
}

UserInputFilter& UserInputFilter::instance() {
    static UserInputFilter* filter = new UserInputFilter;  // lives as long as the widgets it watches
    return *filter;
}

void UserInputFilter::attach(QWidget& widget, ui::Control& control, ClickRoute route) {
    auto& binding = inputBindings()[&widget];
    auto rightClickAt = std::move(binding.rightClickAt);
    auto dragged = std::move(binding.dragged);
    binding = InputBinding{control.weak_from_this(), route};
    binding.rightClickAt = std::move(rightClickAt);
    binding.dragged = std::move(dragged);
    // Text dropped on a box would go past the box's checks: the clipboard's
    // keys and menu are the road in.
    widget.setAcceptDrops(false);
    widget.installEventFilter(this);
    QObject::connect(&widget, &QObject::destroyed, [](QObject* gone) { inputBindings().erase(gone); });
}

void UserInputFilter::onRightClick(QWidget& widget, std::function<void(QPoint)> rightClickAt) {
    inputBindings()[&widget].rightClickAt = std::move(rightClickAt);
}

void UserInputFilter::onDrag(QWidget& widget, std::function<void(QPoint, QPoint)> dragged) {
    inputBindings()[&widget].dragged = std::move(dragged);
}

bool UserInputFilter::eventFilter(QObject* watched, QEvent* event) {
    auto it = inputBindings().find(watched);
    if (it == inputBindings().end()) return false;
    auto object = it->second.control.lock();
    auto* control = dynamic_cast<ui::Control*>(object.get());
    if (!control) return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::KeyPress: {
            if (isMenuKey(static_cast<QKeyEvent&>(*event))) {
                ui::Control* focused = ui::app().focusedControl();
                if (focused && focused->offersEditMenu()) showEditMenu(*focused, *widget, keyboardMenuPlace(*widget));
                return true;
            }
            // Keys go to the control that has the focus in the model, as the
            // script's "key" and "type" commands send them.
            auto strokes = strokesOfKeyEvent(static_cast<QKeyEvent&>(*event));
            if (!strokes.empty())
                runUserAction([&] {
                    for (const auto& k : strokes) ui::app().pressKey(k);
                });
            return true;
        }
        case QEvent::ShortcutOverride:
            // Every key is the model's: no shortcut of Qt's own (a button's
            // mnemonic, an edit field's Ctrl+C) takes it first.
            event->accept();
            return true;
        case QEvent::KeyRelease: return true;
        case QEvent::InputMethod: {
            typeText(static_cast<QInputMethodEvent&>(*event).commitString());
            return true;
        }
        case QEvent::ContextMenu: return true;  // the right button's press showed the menu, or the keys do
        case QEvent::Wheel: return wheel(*control, *widget, static_cast<QWheelEvent&>(*event));
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: event->ignore(); return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto& mouse = static_cast<QMouseEvent&>(*event);
            // The middle button pastes nothing (the X selection would go past
            // the box's checks); the right one makes current and shows the menu.
            if (mouse.button() == Qt::MiddleButton) return true;
            if (mouse.button() == Qt::RightButton) {
                if (event->type() == QEvent::MouseButtonPress) rightPress(it->second, *control, *widget, mouse);
                return true;
            }
            if (it->second.route == ClickRoute::Focus && control->takesText())
                if (auto at = characterAt(*widget, mouse.position().toPoint()))
                    return textMouse(it->second, *control, mouse, *at);
            if (it->second.dragged && dragMouse(it->second, mouse)) return event->type() == QEvent::MouseMove;
            if (event->type() == QEvent::MouseMove) return false;
            if (mouse.button() != Qt::LeftButton) return true;  // the side buttons: nothing
            switch (it->second.route) {
                case ClickRoute::Press:
                    if (event->type() == QEvent::MouseButtonPress) {
                        it->second.pressedInside = true;
                    } else if (event->type() == QEvent::MouseButtonDblClick) {
                        it->second.pressedInside = false;
                        runUserAction([&] { control->userDblClick(); });
                    } else if (it->second.pressedInside) {
                        it->second.pressedInside = false;
                        if (widget->rect().contains(mouse.position().toPoint()))
                            runUserAction([&] { control->userClick(); });
                    }
                    return true;
                case ClickRoute::Focus:
                    if (event->type() == QEvent::MouseButtonPress && control->canTakeFocus() && !control->hasFocus())
                        runUserAction([&] { control->setFocus(); });
                    if (event->type() == QEvent::MouseButtonDblClick) runUserAction([&] { control->userDblClick(); });
                    return true;
                case ClickRoute::Native: {
                    const bool pressed =
                        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
                    if (event->type() == QEvent::MouseButtonPress && control->canTakeFocus() && !control->hasFocus())
                        runUserAction([&] { control->setFocus(); });
                    const bool refused = !control->hasFocus() && control->canTakeFocus();
                    if (pressed && !refused && it->second.dragged) it->second.pressedAt = mouse.position().toPoint();
                    return refused;
                }
                case ClickRoute::None: return true;
            }
            return true;
        }
        default: return false;
    }
}

}  // namespace uiqt
