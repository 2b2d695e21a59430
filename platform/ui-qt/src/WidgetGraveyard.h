#pragma once
// Widgets whose control or form is gone are hidden at once but deleted only
// when no event handler can still be running inside them: a button that
// unloads its own form is still in its click handler when the form goes.
// The front end empties the graveyard at the start of its outermost step.
#include <QPointer>
#include <QWidget>

#include <vector>

namespace uiqt {

inline std::vector<QPointer<QWidget>>& widgetGraveyard() {
    static std::vector<QPointer<QWidget>> graves;
    return graves;
}

inline void buryWidget(QWidget* w) {
    if (!w) return;
    w->hide();
    widgetGraveyard().emplace_back(w);
}

inline void emptyWidgetGraveyard() {
    auto graves = std::move(widgetGraveyard());
    widgetGraveyard().clear();
    for (auto& w : graves) delete w.data();  // a child deleted with its parent is null here
}

}  // namespace uiqt
