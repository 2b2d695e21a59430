#pragma once
// The card desk's message object ("QelNotice.NoticeGlobal", one global
// object), showing through the dialog host:
//   ShowNotice(Text)                  an information box with OK
//   ShowQuestion(Text, [Flag]) -> Long  a Yes/No box; 1 for Yes, 0 for No
//   ShowError(Error, [Params])        the failure as host::toldFailure words
//                                     it in an error box: the component's own
//                                     sentence, or its cause (laid out as the
//                                     program says: setErrorWording) with the
//                                     engine's words as the detail;
//                                     Error is an error object or a text
//
// Middle tiers have no window of their own and never reach the user
// interface: what one must tell the clerk goes through this service, which
// the front end shows (and records for scripts) through the dialog host:
//
//   host::NoticeGlobal::instance()->showInformation("换卡必须先联网，请先联网！");
//
// Nor does this service reach the user interface: the front end hands it
// the presenter that shows a notice (hostui::registerHostWindows does).
// Without one, a notice stops the session (automation::SessionStop), as a
// dialog that nothing answers does.
#include <functional>
#include <optional>
#include <string>

#include "automation/ClassInfo.h"
#include "automation/Error.h"

namespace host {

enum class NoticeKind { Information, Question, Error };

// Shows a notice: an information or error box with OK, or a question with
// Yes and No (true for Yes). An empty title is the application's.
using NoticePresenter = std::function<bool(NoticeKind kind, const std::string& text, const std::string& title)>;

// Words an error for the person at the screen: its cause in the user's
// language for a kind of error the table of causes knows (a server that
// cannot be reached, a full disk), with the engine's text as the detail;
// nothing for the others, which ShowError words by host::toldFailure.
using ErrorWording = std::function<std::optional<std::string>(const automation::ErrorState& error)>;

class NoticeGlobal : public automation::Object {
public:
    static constexpr const char* Title = "提示";

    static std::shared_ptr<NoticeGlobal> instance();
    static void setPresenter(NoticePresenter presenter);
    // The presenter now (empty when none): a caller that puts its own in
    // place for a while (a test acting at a notice) hands on to it.
    static NoticePresenter presenter();
    static void setErrorWording(ErrorWording wording);

    void showNotice(const std::string& text);
    // An information box with OK under a title of the caller's, by default
    // the application's: the box a middle tier would have shown itself. Not
    // a late-bound member.
    void showInformation(const std::string& text, const std::string& title = {});
    int32_t showQuestion(const std::string& text, const automation::Variant& flag);
    void showError(const automation::Variant& error, const automation::Variant& params);

    const automation::ClassInfo& classInfo() const override;
};

void registerNoticeGlobal();

}  // namespace host
