/*
 * Turns the argument vector into a CommandLine in three stages, without opening or running
 * anything. The first word picks the command, a loop then fills in the options and gathers the
 * other words, and a last switch gives those words their meaning for the command and checks which
 * options go together. The command has to be known before the loop, since options such as --socket
 * or --move are accepted only with their own command. What cannot be understood leaves as
 * UsageError. usageText builds the help from a table of lines.
 */
#include "CommandLine.h"

#include <charconv>
#include <vector>

#include "HostText.h"
#include "ReportRequest.h"

namespace retailhost {
namespace {

// from_chars takes decimal digits with an optional minus sign and stops at the first other
// character, so the end has to be compared too: "12a" stops after 12 and is refused. 2147483648
// does not fit and sets ec. Leading spaces or a plus sign fail as well, while "-5" passes; whether
// a number makes sense is left to the code that uses it. The argument what names the value in the
// message.
int32_t wholeNumber(const std::string& text, const std::string& what) {
    int32_t n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError(tr("{} 必须是整数: “{}”", {what, text}));
    return n;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    // Skips the program's name in argv[0], so argc must be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine c;
    // Shared by the command test, the loop and value(): it is the index of the argument being
    // read.
    size_t i = 0;
    // A first word that is no command leaves i at 0 and the command at Open, so the loop reads
    // that word again: "--shop" is then taken as an option, and any other plain word ends up in
    // positional, which Open refuses.
    if (!args.empty()) {
        const std::string& first = args[0];
        if (first == "init") c.command = CommandLine::Command::Init, ++i;
        else if (first == "run") c.command = CommandLine::Command::Run, ++i;
        else if (first == "password") c.command = CommandLine::Command::Password, ++i;
        else if (first == "functions") c.command = CommandLine::Command::Functions, ++i;
        else if (first == "sync") c.command = CommandLine::Command::Sync, ++i;
        else if (first == "out-of-use") c.command = CommandLine::Command::OutOfUse, ++i;
        else if (first == "acctctl-service") c.command = CommandLine::Command::AcctCtlService, ++i;
        else if (first == "help" || first == "--help" || first == "-h") c.command = CommandLine::Command::Help, ++i;
    }
    // Takes the argument after the option and leaves i on it, so the loop's own ++i goes on to the
    // one that follows. The argument is taken as it stands, whatever it begins with; an option in
    // last place throws.
    auto value = [&](const std::string& option) -> std::string {
        if (i + 1 >= args.size()) throw UsageError(tr("{} 后面要有值", {option}));
        return args[++i];
    };
    std::vector<std::string> positional;
    // Options and plain words may be mixed in any order; only the order among the plain words
    // counts.
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Asked after any command, help is the usage, nothing else is done.
        if (a == "--help" || a == "-h") {
            // Returns before the switch, so missing or surplus words are not complained of.
            // Arguments are read from left to right, though: an unknown option standing before
            // --help throws first.
            c.command = CommandLine::Command::Help;
            return c;
        }
        // A repeated option overwrites the earlier value, and of --terminal and --windows the
        // later one holds. The options tied to a command test it in their condition, so with
        // another command they fall through to the unknown-option error: "run --move X" is refused
        // like a misspelt option. Options without such a test are stored for every command, used
        // or not. Only "--" marks an unknown option; a word such as "-5" goes to positional.
        if (a == "--shop") c.folder = value(a);
        else if (a == "--user") c.user = value(a);
        else if (a == "--role") c.role = value(a);
        else if (a == "--demo") c.demo = true;
        else if (a == "--demo-settings") c.demoSettings = value(a);
        else if (a == "--name") c.name = value(a);
        else if (a == "--branch-number") c.branchNumber = value(a);
        else if (a == "--branch-id") c.branchId = wholeNumber(value(a), "--branch-id");
        else if (a == "--head-office") c.headOffice = value(a);
        else if (a == "--server") c.server = value(a);
        else if (a == "--head-office-server") c.headOfficeServer = value(a);
        else if (a == "--script") c.scriptFile = value(a);
        else if (a == "--terminal") c.frontEnd = CommandLine::FrontEnd::Terminal;
        else if (a == "--windows") c.frontEnd = CommandLine::FrontEnd::Windows;
        else if (a == "--socket" && c.command == CommandLine::Command::AcctCtlService) c.socket = value(a);
        else if (a == "--take-over" && c.command == CommandLine::Command::Sync) c.takeOver = true;
        else if (a == "--hand-over" && c.command == CommandLine::Command::Sync) c.handOver = true;
        else if (a == "--move" && c.command == CommandLine::Command::OutOfUse) c.moveFrom = value(a);
        else if (a == "--to" && c.command == CommandLine::Command::OutOfUse) c.moveTo = value(a);
        else if (a.rfind("--", 0) == 0) throw UsageError(tr("没有这个选项: {}", {a}));
        else positional.push_back(a);
    }
    // From here on positional holds only what no option claimed, and each command states how many
    // words it takes.
    switch (c.command) {
        case CommandLine::Command::Init:
            if (positional.size() != 1) throw UsageError(tr("init 后面要有新门店的文件夹"));
            // The folder after init replaces one given with --shop.
            c.folder = positional[0];
            // The role is checked for init alone; with other commands any text given to --role
            // passes.
            if (c.role != "standalone" && c.role != "head-office" && c.role != "branch" && c.role != "branch-shared")
                throw UsageError(
                    tr("没有这个门店类型: {}（standalone、head-office、branch、branch-shared）", {c.role}));
            // branch-shared is the one role that sets up a head office database besides its own
            // account set, so a server for it has no use elsewhere.
            if (!c.headOfficeServer.empty() && c.role != "branch-shared")
                throw UsageError(tr("--head-office-server 只用于 branch-shared 门店"));
            break;
        case CommandLine::Command::Run:
            // The named forms are tried first and a function number is what remains: "run
            // rpt10801" has to be known as a report before wholeNumber would refuse it. Each
            // branch sets different fields (itemNumber, screen with baseType, report or
            // functionId), and those left at their defaults show which form was not asked for.
            if (positional.size() == 2 && positional[0] == "item") {
                c.itemNumber = positional[1];
            } else if (positional.size() == 2 && positional[0] == "base") {
                c.screen = positional[0];
                // Only the form of the number is checked here, not whether such a base-data type
                // exists.
                c.baseType = wholeNumber(positional[1], tr("基础资料类型"));
            } else if (positional.size() == 1 &&
                       (positional[0] == "acctctl" || positional[0] == "hook" || positional[0] == "lookup" ||
                        positional[0] == "tools" || positional[0] == "approval")) {
                c.screen = positional[0];
            } else if (positional.size() == 1 && ReportRequest::isReportRequest(positional[0])) {
                c.report = positional[0];
            } else {
                // Reached with no word, or with several that fit no form above; a single unknown
                // word passes this test and fails in wholeNumber instead.
                if (positional.size() != 1) throw UsageError(tr("run 后面要有功能号，或 item 和物料编号"));
                c.functionId = wholeNumber(positional[0], tr("功能号"));
            }
            // Without --windows a script is required, also when neither front end was named, as
            // Chosen is not Windows. With --windows a script may still be given.
            if (c.scriptFile.empty() && c.frontEnd != CommandLine::FrontEnd::Windows)
                throw UsageError(tr("run 要有 --script FILE"));
            break;
        case CommandLine::Command::Password:
            if (positional.size() != 1) throw UsageError(tr("password 后面要有用户名"));
            c.passwordUser = positional[0];
            break;
        case CommandLine::Command::Sync:
            if (!positional.empty()) throw UsageError(tr("多余的参数: “{}”", {positional[0]}));
            // Neither option is the plain sync; takeOver and handOver are never both set after
            // this.
            if (c.takeOver && c.handOver) throw UsageError(tr("--take-over 和 --hand-over 只能选一个"));
            break;
        case CommandLine::Command::OutOfUse:
            if (!positional.empty()) throw UsageError(tr("多余的参数: “{}”", {positional[0]}));
            // Compares emptiness, not values: both given or both absent passes, one alone throws.
            // An empty text counts as not given.
            if (c.moveFrom.empty() != c.moveTo.empty()) throw UsageError(tr("--move 和 --to 要一起给出"));
            break;
        default:
            // Open, Functions, Help and AcctCtlService take no words of their own. An unknown
            // command ends here too, named in the message as a surplus argument.
            if (!positional.empty()) throw UsageError(tr("多余的参数: “{}”", {positional[0]}));
            break;
    }
    return c;
}

std::string usageText() {
    // Command lines stand as they are; the lines that explain them are texts
    // of the user's language.
    struct Line {
        // True sends the line through tr; false prints it unchanged, as for commands and the
        // sample connection string.
        bool text;
        const char* line;
    };
    // Printed in this order, so an explanation has to follow the command lines it belongs to. The
    // indentation is part of the text. A new option in parseCommandLine needs its line added here
    // by hand.
    static const Line lines[] = {
        {true, "用法:"},
        {false, "  retail-host init DIR [--role ROLE] [--demo] [--demo-settings FILE]"},
        {false, "                       [--name NAME] [--branch-number NO] [--branch-id ID]"},
        {false, "                       [--head-office SERVER/CATALOG]"},
        {false, "                       [--server CONNSTR] [--head-office-server CONNSTR]"},
        {true, "      在 DIR 中建立门店；ROLE 是 standalone（默认）、head-office、branch"},
        {true, "      或 branch-shared（与总部共享储值卡的分店，另建总部数据库）；"},
        {true, "      --demo 加入演示数据和演示登录"},
        {true, "      --server 把账套放在 PostgreSQL 服务器的一个空数据库中，CONNSTR 如"},
        {false, "        Host=db;Database=retail;User ID=clerk"},
        {true, "      （不含密码，需要时询问）；--head-office-server 把总部数据库放在服务器上"},
        {false, "  retail-host [--shop DIR] [--user NAME] [--terminal | --windows]"},
        {true, "      打开门店（DIR，否则最后建立的门店），登录后选择零售控制台的功能"},
        {true, "      有显示器且从终端启动时窗体在窗口中打开；--terminal 让窗体留在终端"},
        {false, "  retail-host run FUNCID --script FILE [--shop DIR] [--user NAME]"},
        {true, "      登录后按界面命令脚本运行一个功能"},
        {false, "  retail-host run FUNCID --windows [--shop DIR] [--user NAME]"},
        {false, "  retail-host run item NUMBER --windows [--shop DIR] [--user NAME]"},
        {true, "      登录后在窗口中打开一个功能（或一个物料的价格窗体）"},
        {true, "      以下各个 run 也可以用 --windows 代替 --script FILE，在窗口中打开"},
        {false, "  retail-host run item NUMBER --script FILE [--shop DIR] [--user NAME]"},
        {true, "      登录后按脚本运行一个物料的条形码和价格窗体"},
        {false, "  retail-host run rptNNNNN --script FILE [--shop DIR] [--user NAME]"},
        {true, "      登录后按脚本运行一张报表（筛选、翻页、钻取、打印、导出）"},
        {false, "  retail-host run base TYPE --script FILE [--shop DIR] [--user NAME]"},
        {true, "      登录后按脚本运行一类零售基础资料的窗体（48、621-623、625、626）"},
        {false, "  retail-host password USER [--shop DIR] [--user NAME]"},
        {true, "      登录后设置用户 USER 的密码（自己的；管理员组的用户也可设置别人的）"},
        {false, "  retail-host run acctctl --script FILE [--shop DIR] [--user NAME]"},
        {true, "      登录后按脚本运行账套管理窗体（公司、账套、服务器参数、用户词典）"},
        {false, "  retail-host run hook --script FILE [--shop DIR] [--user NAME]"},
        {true, "      登录后按脚本运行发票钩稽窗体（钩稽、反钩稽、补充钩稽）"},
        {false, "  retail-host run lookup --script FILE [--shop DIR] [--user NAME]"},
        {true, "      登录后按脚本运行名称查找窗体（每类资料一个输入框，F8、F9 查找）"},
        {false, "  retail-host run tools --script FILE [--shop DIR] [--user NAME]"},
        {true, "      登录后按脚本运行工具窗体（INI、个人设置、单据号、库存）"},
        {false, "  retail-host run approval --script FILE [--shop DIR] [--user NAME]"},
        {true, "      登录后按脚本运行会员档案审核窗体（查询、审核待审的会员资料修改）"},
        {false, "  retail-host acctctl-service [--shop DIR] [--socket PATH]"},
        {true, "      在本机套接字上为本用户的其他程序提供账套管理服务，直到被停止"},
        {false, "  retail-host sync [--shop DIR] [--take-over | --hand-over] [--user NAME]"},
        {true, "      与总部共享会员卡的分店：把等待发送到总部的操作发送到总部（不用登录）"},
        {true, "      取来总部新建的会员卡类别和会员卡，再使本店与总部不同的会员卡数据与总部一致"},
        {true, "      --take-over：本店接替搬走的原门店（要以管理员登录）"},
        {true, "      --hand-over：被接替的原门店把等待发送的操作交给总部（要以管理员登录）"},
        {false, "  retail-host out-of-use [--shop DIR] [--user NAME] [--move CARD --to CARD]"},
        {true, "      登录后列出落在停用会员卡上、还不能使用的充值和积分"},
        {true, "      --move：在总部把它们转到在用的卡上"},
        {false, "  retail-host functions"},
        {true, "      列出零售控制台的功能和尚未安装的组件"},
    };
    std::string text;
    // Each line, the last included, gets its line break here, so the entries carry none.
    for (const auto& l : lines) text += (l.text ? tr(l.line) : std::string(l.line)) + "\n";
    return text;
}

}  // namespace retailhost
