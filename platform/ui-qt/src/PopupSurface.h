#pragma once
// The window of a popup (a date picker's calendar, a name list under its
// box): frameless, drawn above every form window while it is shown, and
// never taking the focus, so the box keeps the keys. A press outside every
// shown popup closes them, each through its model (dismiss); where a popup
// was opened on purpose (a calendar) the press goes no further, as it does
// at a drop-down's edge (OutsidePressFilter).
#include <QWidget>

#include <vector>

namespace uiqt {

class PopupSurface : public QWidget {
public:
    PopupSurface();
    ~PopupSurface() override;
    // The mouse was pressed outside the shown popups: closes this one as
    // its model does.
    virtual void dismiss() = 0;
    // Whether the press that closed it goes no further: a popup opened on
    // purpose (a calendar) takes it; one that opens as the person types (a
    // name list) lets it reach what it was meant for (the search button
    // clicked after typing a number).
    virtual bool takesClosingPress() const = 0;

    // Belongs to `form`'s window: input reaches it while that window is
    // modal (Qt blocks every window a modal window does not own).
    void belongTo(const QWidget& form);

    // The popups shown now.
    static std::vector<PopupSurface*> shownSurfaces();
    // Puts the shown popups back above the form windows (a form raises its
    // own window when it becomes the active one).
    static void raiseShown();

protected:
    void showEvent(QShowEvent* e) override;
};

}  // namespace uiqt
