/*
 * Puts a presenter in front of the host's current one, which runs the action once, at the first
 * notice whose text begins with the given start, and then passes the notice on. The destructor
 * puts the earlier presenter back.
 */
#include "testsupport/ActionAtNotice.h"

#include "automation/ErrorTrap.h"

namespace testsupport {

ActionAtNotice::ActionAtNotice(std::string textStart, std::function<void()> action)
    : earlier_(host::NoticeGlobal::presenter()) {
    host::NoticeGlobal::setPresenter(
        [earlier = earlier_, done = done_, textStart = std::move(textStart), action = std::move(action)](
            host::NoticeKind kind, const std::string& text, const std::string& title) {
            // Set before the action runs, so a notice raised by the action itself cannot start it
            // again.
            if (!*done && text.rfind(textStart, 0) == 0) {
                *done = true;
                action();
            }
            if (!earlier) throw automation::SessionStop("nothing shows the host's notice \"" + text + "\"");
            return earlier(kind, text, title);
        });
}

ActionAtNotice::~ActionAtNotice() { host::NoticeGlobal::setPresenter(earlier_); }

}  // namespace testsupport
