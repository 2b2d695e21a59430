#pragma once
// What the windows show while the program waits for another writer: a
// notice over the window the person works in and a busy cursor, drawn again
// at each look of the wait, so that the window neither stays frozen nor,
// covered and uncovered meanwhile, blank. What the person types or clicks
// meanwhile waits for the end of it (the notice lets no user action run: a
// window closed during the wait stays, as the action under way is not done).
#include <QPointer>

class QLabel;
class QWidget;

namespace uiqt {

class WaitNotice {
public:
    WaitNotice() = default;
    ~WaitNotice();
    WaitNotice(const WaitNotice&) = delete;
    WaitNotice& operator=(const WaitNotice&) = delete;

    // Shows the notice over `window` (none: the cursor alone).
    void begin(QWidget* window);
    void keepDrawn();
    void end();
    // The notice shown now; nullptr when the program waits for nobody.
    QWidget* shown() const;
    // Whether any notice is shown: user actions wait for its end.
    static bool waiting();

private:
    QPointer<QLabel> label_;
    bool cursor_ = false;
};

}  // namespace uiqt
