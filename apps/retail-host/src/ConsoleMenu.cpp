/*
 * Runs the console's text menu. Each line typed is split into its first word and the rest, then
 * tried as a command word, as a report request and last as a function's number or name. The
 * handlers answer with a Next that tells the loop in run to ask again or to end; after makes one
 * from the outcome of a form, so input that ends inside a form ends the menu too. Questions and
 * output go through the one prompter_.
 */
#include "ConsoleMenu.h"

#include <charconv>
#include <vector>

#include "AccountControlScreen.h"
#include "ApprovalScreen.h"
#include "BaseDataScreen.h"
#include "FormRun.h"
#include "FunctionAvailability.h"
#include "FunctionOverview.h"
#include "FunctionRunner.h"
#include "HookScreen.h"
#include "HostText.h"
#include "ItemPrices.h"
#include "LookupScreen.h"
#include "ReportRequest.h"
#include "ToolsScreen.h"
#include "automation/CaseInsensitive.h"
#include "automation/Registry.h"
#include "host/HostScreens.h"

namespace retailhost {
namespace {

// Strips spaces and tabs only. The second search cannot fail, since the first has found a
// character that is neither: for "  20 " b is 2, the last is 3, and two characters are kept.
std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Only the caption is lowered here; the part must arrive in lower case already, or its capitals
// would never match.
bool holds(const std::string& caption, const std::string& lowerPart) {
    return automation::asciiLowerCopy(caption).find(lowerPart) != std::string::npos;
}

}  // namespace

struct ConsoleMenu::Command {
    std::initializer_list<const char*> words;
    Next (ConsoleMenu::*run)(const std::string& rest);
};

// Only the end of input is passed on. Any other outcome, a refused right among them, leads back to
// the prompt.
ConsoleMenu::Next ConsoleMenu::after(FormRun::Ran ran) {
    return ran == FormRun::Ran::InputEnded ? Next::InputEnded : Next::Stay;
}

const ConsoleMenu::Command* ConsoleMenu::commandOf(const std::string& word) {
    // Being static matters beyond speed: commandOf returns a pointer into this table, and an
    // initializer_list only refers to its words, which live as long as the table does. A word
    // added here takes precedence over function names beginning with it.
    static const Command commands[] = {
        {{"help", "h", "?", "帮助"}, &ConsoleMenu::help},
        {{"l", "list"}, &ConsoleMenu::list},
        {{"i", "item"}, &ConsoleMenu::item},
        {{"a", "acctctl", "账套管理"}, &ConsoleMenu::accountControl},
        {{"hook", "发票钩稽"}, &ConsoleMenu::hooking},
        {{"k", "lookup", "名称查找"}, &ConsoleMenu::lookup},
        {{"tools", "工具"}, &ConsoleMenu::tools},
        {{"approval", "会员档案审核"}, &ConsoleMenu::approval},
        {{"base", "基础资料"}, &ConsoleMenu::baseData},
        {{"requests"}, &ConsoleMenu::requests},
        {{"q", "quit", "exit"}, &ConsoleMenu::quit},
    };
    for (const auto& c : commands)
        for (const char* w : c.words)
            if (automation::iequals(word, w)) return &c;
    return nullptr;
}

// Returns the chosen function, or nullptr with the reason in why. A whole number is taken as a
// position in the list or an id and never as part of a name; other text is searched for in the
// names. The answer must not be blank, as an empty part is found in every name; run skips blank
// lines before coming here.
const QelRetail::ConsoleFunction* ConsoleMenu::choose(const std::string& answer, std::string& why) {
    std::string a = trimmed(answer);
    auto functions = QelRetail::consoleFunctions();
    int32_t n = 0;
    auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), n);
    if (!a.empty() && ec == std::errc() && end == a.data() + a.size()) {
        // Positions count from 1, so "3" gives functions[2]. They go before ids: an id no greater
        // than the size of the list could not be reached. Zero, negative and larger numbers go on
        // to the search by id.
        if (n >= 1 && n <= static_cast<int32_t>(functions.size())) return &functions[static_cast<size_t>(n - 1)];
        if (const auto* f = QelRetail::findConsoleFunction(n)) return f;
        why = tr("没有这个功能: {}（help 查看可以输入什么）", {a});
        return nullptr;
    }
    std::vector<size_t> matches;
    std::string lower = automation::asciiLowerCopy(a);
    // Both the caption as stored and its translation are searched, so either name works whatever
    // the user's language; a function matching in both is still listed once.
    for (size_t i = 0; i < functions.size(); ++i)
        if (holds(functions[i].caption, lower) || holds(tr(functions[i].caption), lower)) matches.push_back(i);
    if (matches.size() == 1) return &functions[matches.front()];
    if (matches.empty()) {
        why = tr("没有这个功能: {}（help 查看可以输入什么）", {a});
        return nullptr;
    }
    // With several matches nothing is opened: the message lists them with their numbers for the
    // next answer.
    why = tr("有 {} 个功能的名称含有“{}”，请输入序号。", {std::to_string(matches.size()), a});
    for (size_t i : matches) why += "\n" + functionNumbers(i) + tr(functions[i].caption);
    return nullptr;
}

ConsoleMenu::Next ConsoleMenu::help(const std::string&) {
    auto& out = prompter_.out();
    // Written by hand, apart from the table in commandOf; a command added there shows up here only
    // when a line is added as well.
    out << tr("可以输入:") << '\n'
        << "  " << tr("序号、功能号或名称的一部分   打开零售控制台的一个功能") << '\n'
        << "  " << tr("i [物料编号、名称或条形码]  物料的条形码和价格") << '\n'
        << "  " << tr("rpt报表号                   打开报表，例如 rpt10801") << '\n'
        << "  " << tr("a                           账套管理：公司、账套、服务器参数、用户词典") << '\n'
        << "  " << tr("hook                        发票钩稽：发票与出入库单、费用发票的钩稽与反钩稽") << '\n'
        << "  " << tr("k                           名称查找：科目、物料、会员卡等的 F8、F9 查找") << '\n'
        << "  " << tr("tools                       工具：INI、个人设置、单据号、期间、库存") << '\n'
        << "  " << tr("approval                    会员档案审核：审核前台修改的会员资料") << '\n'
        << "  " << tr("base 类型                   零售基础资料：48、621-623、625、626") << '\n'
        << "  " << tr("l                           列出功能和报表") << '\n'
        << "  " << tr("requests                    已记录的宿主窗口请求") << '\n'
        << "  " << tr("help                        这段说明") << '\n'
        << "  " << tr("q                           退出") << '\n'
        << tr("打开的窗体中输入 help 列出窗体的命令。") << '\n';
    return Next::Stay;
}

ConsoleMenu::Next ConsoleMenu::list(const std::string&) {
    printFunctionList(prompter_.out(), automation::Registry::instance());
    return Next::Stay;
}

ConsoleMenu::Next ConsoleMenu::item(const std::string& rest) {
    std::string request = rest;
    if (request.empty()) {
        // The right comes before the question: a clerk who may not open the
        // form types no item for nothing.
        if (FormRun::Ran ran = FormRun::allowed(prompter_, hostEntry(EntryId::ItemPrices)); ran != FormRun::Ran::Done)
            return after(ran);
        // No value means the input has ended, which closes the menu; a blank line only gives up
        // the question and returns to it.
        auto typed = prompter_.line(tr("物料编号、名称或条形码: "));
        if (!typed) {
            prompter_.out() << tr("（输入结束）") << '\n';
            return Next::InputEnded;
        }
        request = trimmed(*typed);
        if (request.empty()) return Next::Stay;
    }
    return after(ItemPrices::runInTerminal(request, prompter_));
}

ConsoleMenu::Next ConsoleMenu::accountControl(const std::string&) {
    return after(AccountControlScreen::runInTerminal(prompter_));
}

ConsoleMenu::Next ConsoleMenu::hooking(const std::string&) { return after(HookScreen::runInTerminal(prompter_)); }

ConsoleMenu::Next ConsoleMenu::lookup(const std::string&) { return after(LookupScreen::runInTerminal(prompter_)); }

ConsoleMenu::Next ConsoleMenu::tools(const std::string&) { return after(ToolsScreen::runInTerminal(prompter_)); }

ConsoleMenu::Next ConsoleMenu::approval(const std::string&) { return after(ApprovalScreen::runInTerminal(prompter_)); }

ConsoleMenu::Next ConsoleMenu::baseData(const std::string& rest) {
    int32_t type = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), type);
    // The tests stop at the first failure, so find is asked only about a number read in full;
    // "48x" is refused before it.
    if (rest.empty() || ec != std::errc() || end != rest.data() + rest.size() || !BaseDataScreen::find(type)) {
        prompter_.out() << tr("没有这类零售基础资料窗体: {}（48、621-623、625、626）", {rest}) << '\n';
        return Next::Stay;
    }
    return after(BaseDataScreen::runInTerminal(type, prompter_));
}

ConsoleMenu::Next ConsoleMenu::report(const std::string& answer) {
    std::string why;
    // A null result leaves the reason in why, which is all the user is told.
    const auto* report = ReportRequest::reportOf(answer, why);
    if (!report) {
        prompter_.out() << why << '\n';
        return Next::Stay;
    }
    return after(ReportRequest::runInTerminal(*report, prompter_));
}

ConsoleMenu::Next ConsoleMenu::requests(const std::string&) {
    auto& out = prompter_.out();
    // The host's log tells who did what: it is read only with its right.
    if (FormRun::Ran ran = FormRun::allowed(prompter_, hostEntry(EntryId::Requests)); ran != FormRun::Ran::Done)
        return after(ran);
    auto rows = host::HostScreens::recorded(20);
    if (rows.empty()) {
        out << tr("宿主日志中还没有宿主窗口的打开请求。") << '\n';
        return Next::Stay;
    }
    out << tr("最近的宿主窗口打开请求（宿主日志，最新的在前）:") << '\n';
    for (const auto& r : rows)
        out << "  " << shown(r.date) << "  " << shown(r.userName) << "  " << shown(r.kind) << "  "
            << shown(r.description) << '\n';
    return Next::Stay;
}

ConsoleMenu::Next ConsoleMenu::quit(const std::string&) { return Next::Quit; }

ConsoleMenu::Next ConsoleMenu::function(const std::string& answer) {
    std::string why;
    const auto* f = choose(answer, why);
    if (!f) {
        prompter_.out() << why << '\n';
        return Next::Stay;
    }
    // Asked before the form is started, so that a missing component is named and the menu goes on.
    // Only NotInstalled stops here; any other availability is passed to the runner.
    auto status = functionStatus(*f);
    if (status.availability == Availability::NotInstalled) {
        FunctionRunner::sayNotInstalled(*f, status.missing, prompter_.out());
        return Next::Stay;
    }
    return after(FunctionRunner::runInTerminal(*f, prompter_));
}

// Shows the list once, then asks until the user quits or the input ends; both return 0.
int ConsoleMenu::run() {
    list({});
    for (;;) {
        auto answer = prompter_.line("\n" + tr("功能（序号、功能号或名称；help 帮助，l 列出，q 退出）: "));
        if (!answer) {
            prompter_.out() << tr("（输入结束）") << '\n';
            return 0;
        }
        std::string a = trimmed(*answer);
        // Also keeps blank answers from reaching choose.
        if (a.empty()) continue;
        size_t space = a.find_first_of(" \t");
        // Without a space the position is npos and substr takes the whole line. "i  1001" gives
        // the word "i" and the rest "1001".
        std::string word = a.substr(0, space);
        std::string rest = space == std::string::npos ? std::string() : trimmed(a.substr(space));
        Next next;
        // Commands go first and are judged by the first word alone: "item barcodes" opens the item
        // form for "barcodes" and does not search the function names. Reports and functions get
        // the whole line, because a name may hold spaces, as "card desk" does.
        if (const Command* c = commandOf(word)) next = (this->*c->run)(rest);
        else if (ReportRequest::isReportRequest(a)) next = report(a);
        else next = function(a);
        // Where the input ended, it was said (by the forms' terminal or the prompt).
        if (next == Next::Quit || next == Next::InputEnded) return 0;
    }
}

}  // namespace retailhost
