#pragma once
// The window of one form: a top-level widget whose client area is the
// form's, with a widget per control at the control's place in its
// container. sync() brings every widget in line with the model after a
// change; the close box asks the form to unload as the user's action.
#include <QWidget>

#include <map>
#include <memory>

#include "ControlWidgets.h"
#include "ui/Form.h"

namespace uiqt {

class FormWindow {
public:
    explicit FormWindow(ui::Form& form);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // Nullptr once the form is gone.
    ui::Form* form() const;
    QWidget* window() const { return window_; }
    // The widget of a control (nullptr for controls that show nothing).
    QWidget* widgetOf(const ui::Control& c) const;
    void sync();

private:
    struct ControlView {
        std::weak_ptr<automation::Object> control;
        const ControlKind* kind = nullptr;
        QWidget* widget = nullptr;
        QWidget* parent = nullptr;
    };
    ControlView& viewOf(ui::Control& c);
    void syncControl(ui::Control& c, ControlView& v);
    void syncFocus(ui::Form& f);
    QPoint centredPlace(const ui::Form& f) const;

    std::weak_ptr<automation::Object> form_;
    QWidget* window_;
    std::map<const ui::Control*, ControlView> views_;
    bool modal_ = false;
    bool placed_ = false;  // shown once: a centred window stays where it is put after that
};

}  // namespace uiqt
