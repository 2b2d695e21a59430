#include "host/NoticeGlobal.h"

#include "automation/Error.h"
#include "automation/Registry.h"
#include "ui/Dialogs.h"

namespace host {
namespace {

std::string memberText(automation::Object& o, const char* name) {
    if (!o.hasMember(name)) return {};
    auto v = o.get(name);
    return v.isEmptyOrNull() ? std::string() : v.toString();
}

}  // namespace

std::shared_ptr<NoticeGlobal> NoticeGlobal::instance() {
    static const auto notice = std::make_shared<NoticeGlobal>();
    return notice;
}

void NoticeGlobal::showNotice(const std::string& text) { ui::MsgBox(text, ui::vbOKOnly | ui::vbInformation, Title); }

void NoticeGlobal::showInformation(const std::string& text) { ui::MsgBox(text, ui::vbOKOnly | ui::vbInformation); }

int32_t NoticeGlobal::showQuestion(const std::string& text, const automation::Variant&) {
    return ui::MsgBox(text, ui::vbYesNo | ui::vbQuestion, Title) == ui::vbYes ? 1 : 0;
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
    ui::MsgBox(text, ui::vbOKOnly | ui::vbCritical, "错误");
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
