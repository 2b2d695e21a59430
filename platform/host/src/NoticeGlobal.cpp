#include "host/NoticeGlobal.h"

#include "automation/Error.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"

namespace host {
namespace {

std::string memberText(automation::Object& o, const char* name) {
    if (!o.hasMember(name)) return {};
    auto v = o.get(name);
    return v.textOrEmpty();
}

NoticePresenter& noticePresenter() {
    static NoticePresenter p;
    return p;
}

bool presentNotice(NoticeKind kind, const std::string& text, const std::string& title) {
    if (!noticePresenter()) throw automation::SessionStop("nothing shows the host's notice \"" + text + "\"");
    return noticePresenter()(kind, text, title);
}

}  // namespace

void NoticeGlobal::setPresenter(NoticePresenter p) { noticePresenter() = std::move(p); }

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
    std::string text;
    if (error.isObject() && !error.isNothing()) {
        auto& o = *error.obj();
        text = memberText(o, "Description");
        std::string number = memberText(o, "Number");
        std::string source = memberText(o, "Source");
        if (!number.empty() && number != "0") text += "\n(" + number + (source.empty() ? "" : " " + source) + ")";
    } else if (!error.isMissing() && !error.isEmptyOrNull()) {
        text = error.toString();
    } else {
        const auto& e = automation::Err();
        text = e.description();
        if (e.number() != 0)
            text += "\n(" + std::to_string(e.number()) + (e.source().empty() ? "" : " " + e.source()) + ")";
    }
    presentNotice(NoticeKind::Error, text, "错误");
}

const automation::ClassInfo& NoticeGlobal::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<NoticeGlobal>("NoticeGlobal", [](auto& c) {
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
