#pragma once
// The widget of each control kind: one row per kind, which makes the widget
// (wiring its user signals into the runtime's user actions) and brings it in
// line with the control after a change. A new kind is a new row.
#include <QWidget>

#include <optional>

#include "UserInput.h"
#include "ui/Control.h"

namespace uiqt {

struct ControlKind {
    const char* name;
    bool (*is)(ui::Control& c);
    QWidget* (*create)(ui::Control& c, QWidget* parent);
    // Brings what the kind shows (texts, values, rows) in line with the control.
    void (*sync)(ui::Control& c, QWidget& w);
    ClickRoute route;
};

// The row of a control's kind (the generic row for kinds without their own).
const ControlKind& kindOf(ui::Control& c);

// Whether the control has no window (timers, image lists, dialogs, the skin).
bool showsNothing(ui::Control& c);

// The text the control's widget must show (caption or value as the kind
// draws it); nothing for kinds that show rows, pictures or no text.
std::optional<QString> expectedTextOf(ui::Control& c);

// The widget children of a container go into (a frame's, a tab control's
// page area): the widget itself unless the kind says otherwise.
QWidget* childHostOf(QWidget& w);

// The text a control's widget shows as its caption or value, as a test
// compares it with the model (empty for kinds that show rows or pictures).
QString shownTextOf(const QWidget& w);

}  // namespace uiqt
