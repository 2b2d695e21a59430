/*
 * Carries out the commands of the command line and turns each outcome into an exit code. A command
 * that needs the account set goes through openShop, which picks the folder, checks the account
 * set, settles whether it is read-only and upgrades it. logIn builds on that and starts the host
 * session and the open-login record, which open, run, password and outOfUse end again before they
 * return. sync calls openShop itself and begins its own session, with or without a login.
 * readOnly_ and user_ are filled along this path, so they mean something only after it.
 */
#include "HostProgram.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "AccountControlScreen.h"
#include "AccountSetFile.h"
#include "ApprovalScreen.h"
#include "BaseDataScreen.h"
#include "ComponentRegistry.h"
#include "ConsoleMenu.h"
#include "DemoSettings.h"
#include "FailureText.h"
#include "FormRun.h"
#include "FunctionAvailability.h"
#include "FunctionOverview.h"
#include "FunctionRunner.h"
#include "HeadOfficeSync.h"
#include "HookScreen.h"
#include "HostText.h"
#include "ItemPrices.h"
#include "LoginDialog.h"
#include "LookupScreen.h"
#include "NewPassword.h"
#include "OpenLoginRecord.h"
#include "QelMCardManage/OutOfUseLandings.h"
#include "ReportRequest.h"
#include "ShopCreator.h"
#include "ShopFolder.h"
#include "ToldMessagesRecord.h"
#include "ToolsScreen.h"
#include "ZarVBF/Language.h"
#include "ado/Connection.h"
#include "ado/LockWaitSetting.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/HostSession.h"
#include "host/Language.h"
#include "host/NoticeGlobal.h"
#include "host/ProxyGlobal.h"
#include "host/SecurityInfo.h"
#include "hostui/HostWindows.h"
#include "schema/DatabaseCreator.h"
#include "schema/HostProcedures.h"
#include "ui/Application.h"
#include "ui/PasswordBoxes.h"

#ifndef RETAIL_HOST_RESOURCE_DIR
// Keeps the file compiling when the build names no resource folder. The value is only handed on to
// setProgramResourceDirectory in setUp.
#define RETAIL_HOST_RESOURCE_DIR ""
#endif

namespace retailhost {

// The initialiser of a local static runs on the first call only, and a second thread calling
// meanwhile waits for it. If a step throws, the static stays uninitialised and the next call
// starts again from the first step, so the steps before the failure run twice.
void HostProgram::setUp() {
    static const bool done = [] {
        // A write beyond the user's limit on the size of a file (ulimit -f)
        // fails as on a full disk and is told so, keeping what was typed,
        // instead of the limit's signal ending the program.
        std::signal(SIGXFSZ, SIG_IGN);
        hostui::registerPlatform();
        schema::registerHostProcedures();
        registerComponents();
        ui::declarePasswordBoxes("frmAcctCtl", {"txtCompanyPassword", "txtListPassword"});
        host::setProgramResourceDirectory(RETAIL_HOST_RESOURCE_DIR);
        ui::app().setTitle(tr("零售管理"));
        // A component's error of a kind the host words (a server that cannot
        // be reached) reaches the clerk in the clerk's language.
        host::NoticeGlobal::setErrorWording(knownFailureText);
        ToldMessagesRecord::install();
        return true;
    }();
    (void)done;
}

// create does the building and everything after it only reports, so the text describes what now
// exists. The server line appears only when the account set lives on a server, and the head office
// line only for a branch of the BranchShared role. No session is begun here, so there is none to
// end.
int HostProgram::init() {
    ShopSettings settings = ShopCreator(options_, prompter_).create();
    ShopFolder folder(options_.folder);
    auto& out = prompter_.out();
    out << tr("已建立门店“{}”（{}）: {}",
              {settings.name, tr(shopRoleDescription(settings.role)), folder.dir().string()})
        << '\n';
    if (!settings.serverConnection.empty())
        out << tr("账套: 数据库服务器 {} 上的数据库 {}", {settings.server, settings.catalog}) << '\n';
    if (settings.role == ShopRole::BranchShared) out << tr("总部数据库: {}", {settings.headOffice}) << '\n';
    if (options_.demo) {
        // The message names the file the demo password stands in: the one given on the command
        // line or, when none was given, the built-in one. The password itself is not printed.
        DemoSettings demo = DemoSettings::read(options_.demoSettings);
        std::string file = options_.demoSettings.empty() ? DemoSettings::builtInFile().string() : options_.demoSettings;
        out << tr("演示登录: 用户 {}（密码见 {}）", {demo.user, file}) << '\n'
            << tr("系统管理员 administrator 还没有密码，不能登录。要设置它的密码，以 {} 登录:", {demo.user}) << '\n'
            << "  retail-host password administrator --shop '" << shown(folder.dir().string()) << "' --user "
            << shown(demo.user) << '\n';
    }
    out << tr("以后不带 --shop 运行 retail-host 时打开这个门店。") << '\n';
    return 0;
}

// The order matters: the folder is settled, its settings read, the account set checked, readOnly_
// decided, and only then is anything connected. readOnly_ must be known before folder.open, which
// takes it, and before the upgrade, which it rules out. A folder given on the command line wins
// over the remembered one; with neither, the caller gets nothing and the reason is already
// printed.
std::optional<HostProgram::OpenShop> HostProgram::openShop() {
    auto& out = prompter_.out();
    std::filesystem::path dir;
    if (!options_.folder.empty()) dir = options_.folder;
    else if (auto remembered = ShopFolder::defaultFolder()) dir = *remembered;
    else {
        out << tr("没有指定门店。请用 --shop DIR 打开一个门店，或先用 retail-host init DIR 建立门店。") << '\n';
        return std::nullopt;
    }
    ShopFolder folder(dir);
    ShopSettings settings = folder.read();
    // An empty serverConnection means the account set is a file in the shop's folder, otherwise it
    // is a database on a server. The check stands before the connection and the upgrade, so an
    // exception thrown by it leaves before either of them begins.
    if (settings.serverConnection.empty()) checkAccountSetFile(folder.accountSetFile(settings));
    else checkServerAccountSet(settings, prompter_);
    readOnly_ = !folder.writable(settings);
    host::ShopConnection shop = folder.open(settings, readOnly_);
    out << tr("门店“{}”（{}）: {}",
              {shop.accountSetName, tr(shopRoleDescription(settings.role)), folder.dir().string()})
        << '\n';
    if (readOnly_) out << tr("门店的文件不能写入，以只读方式打开：可以查看，不能保存修改。") << '\n';
    // A lock wait written wrongly is said once, where the shop opens, not taken silently.
    if (const ado::LockWait wait = ado::lockWaitSetting(); wait.refused)
        out << tr("设置中等待其他用户的秒数“{}”不是 1 到 3600 之间的整数，没有用它：最多等待 {} 秒。",
                  {*wait.refused, std::to_string(wait.seconds)})
            << '\n';
    auto db = std::make_shared<ado::Connection>();
    db->open(shop.connectString);
    // An account set made by an earlier version gets what this one writes.
    if (!readOnly_) {
        // An upgrade that fails does not close the shop: the failure is printed and the login goes
        // on with the structure as it stands. Code that relies on something the upgrade adds can
        // therefore still meet an account set without it.
        try {
            // Rows that hold a value their column keeps unique are named for whoever opened the shop.
            for (const auto& shared : schema::upgradeAccountSet(db->connection())) out << shared << '\n';
        } catch (const std::exception& e) {
            out << failureText(tr("账套的结构没有能更新。"), e) << '\n';
        }
    }
    return OpenShop{std::move(settings), std::move(shop), std::move(db)};
}

// Runs the steps each in need of the one before: open the shop, ask for the login on that
// connection, begin the session, reset the language, then deal with head office. A caller that
// gets LoggedIn has to end both the login record and the host session; with any other answer
// neither was begun.
HostProgram::Login HostProgram::logIn() {
    auto& out = prompter_.out();
    auto opened = openShop();
    if (!opened) return Login::Failed;
    auto& shop = opened->shop;
    auto& db = opened->accountSet;
    const ShopSettings& settings = opened->settings;
    LoginResult login = askForLogin(*db, prompter_, options_.user);
    // Input that ends before any try counts as walking away, while a failed try makes it a
    // failure. One wrong password followed by the end of input gives Failed; the end of input at
    // the first question gives InputEnded. Only open tells the two apart, with exit codes 1 and 0;
    // the other callers answer 1 for both.
    if (!login.user) return login.failedTries > 0 ? Login::Failed : Login::InputEnded;
    // This connection served the opening and the login only. Later work opens its own through
    // AccountSet::openCurrent, as password does, which needs the session begun on the next line.
    db->close();
    host::HostSession::begin(shop, *login.user);
    OpenLoginRecord::begin(settings, login.user->name);
    // From here on the login's language.
    ZarVBF::resetLanguage();
    user_ = login.user;
    out << tr("欢迎，{}。", {login.user->name}) << '\n';
    // The password is asked for before the exchange with head office that follows. A read-only
    // shop skips that exchange but is still asked.
    askHeadOfficePassword();
    if (!readOnly_) HeadOfficeSync::afterLogin(out);
    return Login::LoggedIn;
}

int HostProgram::sync() {
    auto& out = prompter_.out();
    auto opened = openShop();
    if (!opened) return 1;
    if (readOnly_) {
        out << tr("门店以只读方式打开，不能发送等待发送到总部的操作。") << '\n';
        return 1;
    }
    const bool moving = options_.takeOver || options_.handOver;
    host::UserRecord user{0, "sync"};
    if (moving) {
        // Which installation of the branch head office knows is a decision
        // of the branch's administrator: a copy of the folder alone decides
        // nothing. The login is the branch's own account set's.
        LoginResult login = askForLogin(*opened->accountSet, prompter_, options_.user);
        if (!login.user) return 1;
        user = *login.user;
    }
    opened->accountSet->close();
    // A plain sync needs no clerk: the changes were saved by clerks already,
    // and sending them and taking in what head office holds makes nothing new.
    host::HostSession::begin(opened->shop, user);
    ZarVBF::resetLanguage();
    // rc starts as the refusal's exit code and is overwritten only when the command really runs,
    // so a refused take-over or hand-over answers it without a branch of its own. A plain sync
    // never asks for the right. Were both options set, takeOver would win, since it is tested
    // first.
    int rc = FormRun::RefusedExitCode;
    if (!moving || allowed(hostEntry(EntryId::TakeOver))) {
        askHeadOfficePassword();
        const auto mode = options_.takeOver   ? HeadOfficeSync::Mode::TakeOver
                          : options_.handOver ? HeadOfficeSync::Mode::HandOver
                                              : HeadOfficeSync::Mode::Send;
        rc = HeadOfficeSync::command(out, mode, user.name);
    }
    host::HostSession::end();
    return rc;
}

// Needs a session, because the login's properties are what AccessCheck is asked with. It reads the
// group, object and access of the entry's right but not its kind, so it fits only entries that
// name a rights object, as TakeOver and OutOfUse are used here. The same four values go into the
// refusal text, so the message names the object that was checked.
bool HostProgram::allowed(const HostEntry& entry) {
    // A command, not a window: the refusal is printed, as the console's
    // message box words it, and nothing more is read.
    const EntryRight& right = entry.right;
    automation::ObjectPtr security = host::ProxyGlobal::instance()->createInstance("QelBasqBase.SecurityInfo");
    // A named variable, because byRef hands the callee a reference to it and that needs something
    // that outlives the argument expression.
    automation::Variant props(host::AccountSet::currentLoginProperties());
    if (security
            ->call("AccessCheck", automation::byRef(props), right.group, right.objectId, right.access, false,
                   right.source)
            .toBool())
        return true;
    prompter_.out() << host::SecurityInfo::refusalText(right.group, right.objectId, right.access, right.source) << '\n';
    return false;
}

void HostProgram::askHeadOfficePassword() { HeadOfficeSync::askPassword(prompter_); }

// Whatever the list or the move throws is caught here, so the login record and the session are
// ended on failure too. A refused right leaves rc at its starting value, and an error turns it
// into 1.
int HostProgram::outOfUse() {
    auto& out = prompter_.out();
    if (logIn() != Login::LoggedIn) return 1;
    // The list names cards and amounts of the stored-value window's, and the
    // move is a stored-value operation: its right.
    int rc = FormRun::RefusedExitCode;
    if (allowed(hostEntry(EntryId::OutOfUse))) {
        try {
            rc = options_.moveFrom.empty() ? listOutOfUse() : moveOutOfUse();
        } catch (const std::exception& e) {
            sayOnCommandLine(out, failureText(tr("没有能处理落在停用会员卡上的充值和积分。"), e));
            rc = 1;
        }
    }
    OpenLoginRecord::end();
    host::HostSession::end();
    return rc;
}

// When head office cannot be read, standing still brings the shop's own landings along with the
// failure. Both are printed, the failure first so that the list is read with it in mind, and the
// exit code stays 0.
int HostProgram::listOutOfUse() {
    auto& out = prompter_.out();
    const auto standing = QelMCardManage::OutOfUseLandings::standing();
    if (!standing.failure.empty())
        sayOnCommandLine(
            out, tr("总部现在读不出来，下面是本店记下的、落在停用会员卡上的充值和积分，卡的状态是本店的: {}", {""}) +
                     shownLines(standing.failure));
    if (standing.landings.empty()) out << tr("没有落在停用会员卡上的充值或积分。") << '\n';
    for (const auto& landing : standing.landings)
        out << QelMCardManage::OutOfUseLandings::describeStanding(landing) << '\n';
    return 0;
}

int HostProgram::moveOutOfUse() {
    auto& out = prompter_.out();
    if (readOnly_) {
        out << tr("门店以只读方式打开，不能转移落在停用会员卡上的充值和积分。") << '\n';
        return 1;
    }
    // Only automation errors are worded here as a move that did not happen. Other exceptions pass
    // on to outOfUse, which has its own text for them and also answers 1.
    try {
        const auto moved = QelMCardManage::OutOfUseLandings::move(options_.moveFrom, options_.moveTo);
        sayOnCommandLine(out,
                         tr("已把落在停用会员卡【{}】上的 {} 元和 {} 积分转到会员卡【{}】上，两张卡的账中各记了一笔。",
                            {options_.moveFrom, moved.amount, moved.points, options_.moveTo}));
        // A failure reported inside the result is no failed move: head office has already booked
        // it and only the shop's own record lags behind. The exit code therefore stays 0, since a
        // script that took it for a failure might run the move a second time.
        if (!moved.failure.empty())
            sayOnCommandLine(
                out, tr("总部已经转好，本店还没有记下这次转移，下次同步时补齐: {}", {""}) + shownLines(moved.failure));
        return 0;
    } catch (const automation::AutomationError& e) {
        sayOnCommandLine(out, failureText(tr("没有转移落在停用会员卡上的充值和积分。"), e));
        return 1;
    }
}

int HostProgram::open() {
    Login login = logIn();
    if (login != Login::LoggedIn) return exitCodeOf(login);
    int rc = ConsoleMenu(prompter_).run();
    OpenLoginRecord::end();
    host::HostSession::end();
    return rc;
}

// Turns the command line into two callables, one for a script and one for a person, before anyone
// has logged in. They are called after the login, so they capture the type, item number or pointer
// by value and no local by reference. Screen names are tried first, then a report, an item number
// and last the function id, so the first one given decides.
std::optional<HostProgram::RunTarget> HostProgram::runTarget(int& refusal) const {
    auto& out = prompter_.out();
    // Set at the start so that every return without a target carries the same exit code, 2.
    refusal = 2;
    using Script = const std::string&;
    using Ran = FormRun::Ran;
    // A person's run ends as a script's does: a refused right with its own code.
    auto ended = [](Ran ran) { return ran == Ran::Refused ? FormRun::RefusedExitCode : 0; };
    auto screen = [ended](int (*withScript)(Script, std::ostream&), Ran (*forAPerson)(Prompter&)) {
        return RunTarget{withScript, [forAPerson, ended](Prompter& p) { return ended(forAPerson(p)); }};
    };
    if (options_.screen == AccountControlScreen::RunName)
        return screen(AccountControlScreen::runWithScript, AccountControlScreen::runInTerminal);
    if (options_.screen == HookScreen::RunName) return screen(HookScreen::runWithScript, HookScreen::runInTerminal);
    if (options_.screen == ToolsScreen::RunName) return screen(ToolsScreen::runWithScript, ToolsScreen::runInTerminal);
    if (options_.screen == LookupScreen::RunName)
        return screen(LookupScreen::runWithScript, LookupScreen::runInTerminal);
    if (options_.screen == ApprovalScreen::RunName)
        return screen(ApprovalScreen::runWithScript, ApprovalScreen::runInTerminal);
    if (options_.screen == BaseDataScreen::RunName) {
        const int32_t type = options_.baseType;
        if (!BaseDataScreen::find(type)) {
            out << tr("没有这类零售基础资料窗体: {}（48、621-623、625、626）", {std::to_string(type)}) << '\n';
            return std::nullopt;
        }
        return RunTarget{
            [type](Script script, std::ostream& o) { return BaseDataScreen::runWithScript(type, script, o); },
            [type, ended](Prompter& p) { return ended(BaseDataScreen::runInTerminal(type, p)); }};
    }
    if (!options_.report.empty()) {
        std::string why;
        const host::ReportDefinition* report = ReportRequest::reportOf(options_.report, why);
        if (!report) {
            out << why << '\n';
            return std::nullopt;
        }
        return RunTarget{
            [report](Script script, std::ostream& o) { return ReportRequest::runWithScript(*report, script, o); },
            [report, ended](Prompter& p) { return ended(ReportRequest::runInTerminal(*report, p)); }};
    }
    if (!options_.itemNumber.empty()) {
        const std::string item = options_.itemNumber;
        return RunTarget{[item](Script script, std::ostream& o) { return ItemPrices::runWithScript(item, script, o); },
                         [item, ended](Prompter& p) { return ended(ItemPrices::runInTerminal(item, p)); }};
    }
    // The last resort: with no screen, report or item named, the function id has to be a known
    // one, otherwise nothing runs.
    const QelRetail::ConsoleFunction* f = QelRetail::findConsoleFunction(options_.functionId);
    if (!f) {
        out << tr("没有这个功能: {}", {std::to_string(options_.functionId)}) << '\n';
        return std::nullopt;
    }
    // Whether the function's components are installed is known once logged in.
    auto installed = [f](std::ostream& o) {
        auto status = functionStatus(*f);
        if (status.availability != Availability::NotInstalled) return true;
        FunctionRunner::sayNotInstalled(*f, status.missing, o);
        return false;
    };
    // Both ways ask installed first and answer 3 when a component is lacking, so a caller can tell
    // that from an unknown function (2) and from a refused right.
    return RunTarget{
        [f, installed](Script script, std::ostream& o) {
            return installed(o) ? FunctionRunner::runWithScript(f->funcId, script, o) : 3;
        },
        [f, installed, ended](Prompter& p) {
            if (!installed(p.out())) return 3;
            return ended(FunctionRunner::runInTerminal(*f, p));  // as windows: the front end chosen at start
        }};
}

// The script is read and the target found before the login, so a wrong path or name ends with 2
// without a password being asked for. A login that fails gives 1, and after that the target's own
// code is passed on.
int HostProgram::run() {
    auto& out = prompter_.out();
    std::stringstream script;
    if (!options_.scriptFile.empty()) {
        // A folder opens as a file that reads as nothing: said so, instead of a run of no commands.
        std::error_code probed;
        // The overload with an error code does not throw. A path that is missing or cannot be
        // examined answers false and falls through to the opening below, which words the reason
        // from errno.
        if (std::filesystem::is_directory(options_.scriptFile, probed)) {
            sayOnCommandLine(
                out, tr("无法读取脚本: {}", {options_.scriptFile}) + "\n  " + tr("它是一个文件夹，不是脚本文件。"));
            return 2;
        }
        std::ifstream file(options_.scriptFile);
        if (!file) {
            const std::system_error why(errno, std::generic_category(), options_.scriptFile);
            sayOnCommandLine(out, failureText(tr("无法读取脚本: {}", {options_.scriptFile}), why));
            return 2;
        }
        // An empty file sets the stream's fail bit, which has no effect here: only str() is read
        // afterwards, and it gives an empty script.
        script << file.rdbuf();
    }
    int refusal = 0;
    auto target = runTarget(refusal);
    if (!target) return refusal;
    if (logIn() != Login::LoggedIn) return 1;
    // Without a script a person works the forms, as windows where they were asked for.
    const int rc = options_.scriptFile.empty() ? target->forAPerson(prompter_) : target->withScript(script.str(), out);
    OpenLoginRecord::end();
    host::HostSession::end();
    return rc;
}

int HostProgram::password() {
    auto& out = prompter_.out();
    // Input that ends before the login sets nothing: a failure, as for run.
    if (logIn() != Login::LoggedIn) return 1;
    int rc = 1;
    // The connection is a local one and is given up by db.reset() before the session ends. rc
    // stays 1 on each path except the one that sets the password.
    auto db = host::AccountSet::openCurrent();
    auto target = host::RightsTable(*db).findUser(options_.passwordUser);
    if (readOnly_) {
        out << tr("门店以只读方式打开，不能设置密码。") << '\n';
    } else if (!user_->administrator && (!target || target->id != user_->id)) {
        out << tr("只有管理员组的用户可以设置别人的密码。") << '\n';
    } else if (!target) {
        out << tr("没有用户 {}。", {options_.passwordUser}) << '\n';
    } else if (auto password = askForNewPassword(prompter_, target->name)) {
        host::HostSession::setPassword(*db, target->id, *password);
        out << tr("已设置用户 {} 的密码。", {target->name}) << '\n';
        rc = 0;
    } else {
        out << tr("密码没有设置。") << '\n';
    }
    db.reset();
    OpenLoginRecord::end();
    host::HostSession::end();
    return rc;
}

int HostProgram::functions() {
    printFunctionOverview(prompter_.out(), automation::Registry::instance());
    return 0;
}

}  // namespace retailhost
