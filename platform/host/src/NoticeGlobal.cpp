/*
 * Turns notices, questions and errors raised through automation into calls to one replaceable
 * presenter function. Each show method ends in presentNotice, which hands kind, text and title to
 * whatever setPresenter stored last. Errors are first reduced to an ErrorState and worded. The
 * presenter and the wording are process-wide state, so a presenter has to be set before the first
 * notice.
 */
#include "host/NoticeGlobal.h"

#include <cstdlib>

#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/FailureCauses.h"

namespace host {
namespace {

// A missing member reads as empty text, so an object that has just some of the error members still
// works.
std::string memberText(automation::Object& o, const char* name) {
    if (!o.hasMember(name)) return {};
    auto v = o.get(name);
    return v.textOrEmpty();
}

// Returned by reference, so setPresenter replaces the very object that presentNotice calls.
NoticePresenter& noticePresenter() {
    static NoticePresenter p;
    return p;
}

ErrorWording& errorWording() {
    static ErrorWording w;
    return w;
}

bool presentNotice(NoticeKind kind, const std::string& text, const std::string& title) {
    // Without a presenter the session stops with the text in the message, so that the notice is
    // not lost unseen.
    if (!noticePresenter()) throw automation::SessionStop("nothing shows the host's notice \"" + text + "\"");
    return noticePresenter()(kind, text, title);
}

}  // namespace

void NoticeGlobal::setPresenter(NoticePresenter p) { noticePresenter() = std::move(p); }

NoticePresenter NoticeGlobal::presenter() { return noticePresenter(); }

void NoticeGlobal::setErrorWording(ErrorWording w) { errorWording() = std::move(w); }

std::shared_ptr<NoticeGlobal> NoticeGlobal::instance() {
    static const auto notice = std::make_shared<NoticeGlobal>();
    return notice;
}

void NoticeGlobal::showNotice(const std::string& text) { presentNotice(NoticeKind::Information, text, Title); }

void NoticeGlobal::showInformation(const std::string& text, const std::string& title) {
    presentNotice(NoticeKind::Information, text, title);
}

int32_t NoticeGlobal::showQuestion(const std::string& text, const automation::Variant&) {
    return presentNotice(NoticeKind::Question, text, Title) ? 1 : 0;
}

void NoticeGlobal::showError(const automation::Variant& error, const automation::Variant&) {
    automation::ErrorState state;
    if (error.isObject() && !error.isNothing()) {
        auto& o = *error.obj();
        state.description = memberText(o, "Description");
        // Text that does not start with a number, including that of a missing member, gives 0.
        state.number = static_cast<int32_t>(std::strtol(memberText(o, "Number").c_str(), nullptr, 10));
        state.source = memberText(o, "Source");
    } else if (!error.isMissing() && !error.isEmptyOrNull()) {
        state.description = error.toString();
    } else {
        // Called without an error value, it reports the current state of the automation Err
        // object.
        state = automation::Err().state();
    }
    // The program's layout of a known cause where it has one; else the one
    // wording of a failure, which never shows the engine's words alone.
    std::optional<std::string> worded;
    if (errorWording()) worded = errorWording()(state);
    presentNotice(NoticeKind::Error, worded ? *worded : toldFailure(state), "错误");
}

const automation::ClassInfo& NoticeGlobal::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<NoticeGlobal>("NoticeGlobal", [](auto& c) {
        // showInformation is not registered here, so it is reached from C++ and not by name.
        c.method("ShowNotice", &NoticeGlobal::showNotice);
        c.method("ShowQuestion", &NoticeGlobal::showQuestion);
        c.method("ShowError", &NoticeGlobal::showError);
    });
    return info;
}

void registerNoticeGlobal() {
    automation::Registry::instance().addGlobal("QelNotice.NoticeGlobal", NoticeGlobal::instance());
}

}  // namespace host
