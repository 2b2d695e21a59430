#include "ConsoleMenu.h"

#include <charconv>

#include "FunctionOverview.h"
#include "FunctionRunner.h"
#include "ItemPrices.h"
#include "ReportRequest.h"
#include "automation/CaseInsensitive.h"
#include "automation/Registry.h"

namespace retailhost {
namespace {

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

const ConsoleFunction* ConsoleMenu::choose(const std::string& answer, std::string& why) {
    std::string a = trimmed(answer);
    auto functions = consoleFunctions();
    int32_t n = 0;
    auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), n);
    if (!a.empty() && ec == std::errc() && end == a.data() + a.size()) {
        if (n >= 1 && n <= static_cast<int32_t>(functions.size())) return &functions[static_cast<size_t>(n - 1)];
        if (const ConsoleFunction* f = findConsoleFunction(n)) return f;
        why = "没有这个功能: " + a;
        return nullptr;
    }
    const ConsoleFunction* found = nullptr;
    int matches = 0;
    std::string lower = automation::asciiLowerCopy(a);
    for (const auto& f : functions) {
        if (automation::asciiLowerCopy(f.name).find(lower) != std::string::npos) {
            found = &f;
            ++matches;
        }
    }
    if (matches == 1) return found;
    why = matches == 0 ? "没有这个功能: " + a : "有 " + std::to_string(matches) + " 个功能的名称含有“" + a + "”，请输入序号。";
    return nullptr;
}

void ConsoleMenu::list() { printFunctionOverview(prompter_.out(), automation::Registry::instance()); }

bool ConsoleMenu::start(const ConsoleFunction& f) {
    auto missing = FunctionRunner::missingComponents(f);
    if (!missing.empty()) {
        prompter_.out() << f.id << " " << f.name << ": 以下组件尚未构建，暂时不能打开:\n";
        for (const auto& id : missing) prompter_.out() << "  " << id << '\n';
        return true;
    }
    return FunctionRunner::runInTerminal(f, prompter_);
}

int ConsoleMenu::run() {
    list();
    for (;;) {
        auto answer = prompter_.line("\n功能（序号、功能号或名称；i 物料零售资料，rpt 报表号；l 列出，q 退出）: ");
        if (!answer) {
            prompter_.out() << "（输入结束）\n";
            return 0;
        }
        std::string a = trimmed(*answer);
        if (a.empty()) continue;
        if (a == "q" || a == "quit" || a == "exit") return 0;
        if (a == "l" || a == "list") {
            list();
            continue;
        }
        if (a == "i" || a == "item") {
            auto number = prompter_.line("物料编号: ");
            if (!number || !ItemPrices::runInTerminal(trimmed(*number), prompter_)) {
                prompter_.out() << "（输入结束）\n";
                return 0;
            }
            continue;
        }
        if (ReportRequest::isReportRequest(a)) {
            if (!ReportRequest::runInTerminal(a, prompter_)) {
                prompter_.out() << "（输入结束）\n";
                return 0;
            }
            continue;
        }
        std::string why;
        const ConsoleFunction* f = choose(a, why);
        if (!f) {
            prompter_.out() << why << '\n';
            continue;
        }
        if (!start(*f)) {
            prompter_.out() << "（输入结束）\n";
            return 0;
        }
    }
}

}  // namespace retailhost
