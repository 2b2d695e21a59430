/*
 * Opens a control's own edit menu as a Qt popup and works out where it opens when asked for by the
 * keys. The items are fetched inside runUserAction, and a chosen one goes back to the control
 * through onControl. popup returns at once, so the menu outlives the call and frees itself on
 * closing.
 */
#include "EditMenuPopup.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QPointer>

#include "QtLook.h"
#include "UserInput.h"
#include "ui/Control.h"

namespace uiqt {

namespace {

// One menu at a time: a second right-click replaces the first.
QPointer<QMenu>& shownMenu() {
    static QPointer<QMenu> menu;
    return menu;
}

}  // namespace

void showEditMenu(ui::Control& control, QWidget& widget, QPoint at) {
    if (!control.offersEditMenu()) return;
    std::vector<ui::EditMenuItem> items;
    runUserAction([&] { items = control.editMenu(); });
    if (items.empty()) return;
    // Deleted later, not here, as the old menu may still be handling the event that led to this
    // call. shownMenu holds a QPointer, so it turns null once that menu is gone.
    if (QMenu* old = shownMenu()) old->deleteLater();
    auto* menu = new QMenu(&widget);
    menu->setObjectName("uiqtEditMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const ui::EditMenuItem& item : items) {
        if (item.command == ui::EditCommand::SelectAll) menu->addSeparator();
        QAction* action = menu->addAction(captionText(item.caption));
        action->setEnabled(item.enabled);
        QObject::connect(action, &QAction::triggered,
                         onControl(control, [command = item.command](ui::Control& c, bool) { c.userEditCommand(command); }));
    }
    shownMenu() = menu;
    menu->popup(at);
}

QPoint keyboardMenuPlace(QWidget& widget) {
    if (auto* view = dynamic_cast<QAbstractItemView*>(&widget)) {
        const QRect row = view->visualRect(view->currentIndex());
        if (row.isValid()) return view->viewport()->mapToGlobal(row.bottomLeft() + QPoint(8, 0));
    }
    return widget.mapToGlobal(QPoint(8, widget.height()));
}

}  // namespace uiqt
