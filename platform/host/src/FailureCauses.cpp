#include "host/FailureCauses.h"

#include <initializer_list>
#include <string_view>

#include "ado/ErrorNumbers.h"
#include "automation/ErrorTrap.h"
#include "host/Language.h"
#include "sqldb/ConnectionFailure.h"
#include "system/DamagedSettingsFile.h"
#include "vb/Strings.h"
#include "vb/Utf8.h"

namespace host {
namespace {

bool mentions(const FailureFacts& f, std::initializer_list<std::string_view> texts) {
    for (std::string_view t : texts)
        if (f.text.find(t) != std::string::npos) return true;
    return false;
}

bool endsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A cause: when it applies, what it is ("{}" is the file a cause names), and
// whether it stands for every write after it. The first row that applies
// gives the cause. The engines' and the system's own words are matched as
// they write them (SQLite, PostgreSQL, the C library), since an error may
// reach a window as its text alone.
struct Cause {
    bool (*applies)(const FailureFacts&);
    const char* text;
    bool stopsEveryWrite;
};

const Cause kCauses[] = {
    {[](const FailureFacts& f) { return sqldb::isConnectionFailure(f.text); },
     "连不上数据库服务器，或者与它的连接断了：服务器可能没有运行，或者网络不通。", true},
    {[](const FailureFacts& f) { return !f.settingsFile.empty(); },
     "设置文件 {} 已经损坏，读不出来，程序没有改动它：请改正详细信息中指出的那一行。", false},
    {[](const FailureFacts& f) {
         return f.number == automation::err::DiskFull ||
                mentions(f, {"database or disk is full", "No space left on device", "could not extend file",
                             "Disk quota exceeded"});
     },
     "磁盘已满，数据写不进去：请腾出磁盘空间后重试。", true},
    // A local service (remoting's words): none at its place, the
    // conversation broken off, or one of another user's there. Told before
    // the file's causes, whose words the system's detail may repeat.
    {[](const FailureFacts& f) { return mentions(f, {"No service answers at "}); },
     "连不上本机的服务：它没有运行，或者不在设置所说的位置上。请先启动它，或者改正设置中它的位置。", false},
    {[](const FailureFacts& f) { return mentions(f, {"The other process went away"}); },
     "与本机服务的连接断了：服务可能已经停止。请重新启动它后重试。", false},
    {[](const FailureFacts& f) { return mentions(f, {" runs as another user; it is not used."}); },
     "这个位置上的服务是另一个用户的，程序不用它：请启动自己的服务，或者换一个位置。", false},
    // A file that may grow no more (the file system's or the user's limit),
    // as a full disk is for the clerk.
    {[](const FailureFacts& f) { return !f.fromDatabase && mentions(f, {"File too large"}); },
     "磁盘已满，或者文件已经大到不能再大，写不进去：请腾出磁盘空间，或者换一个位置后重试。", false},
    // A file's own failures, the system's words (not the database's, whose
    // file is told below).
    {[](const FailureFacts& f) { return !f.fromDatabase && mentions(f, {"Read-only file system"}); },
     "文件所在的磁盘只能读，写不进去：请换一个位置。", false},
    {[](const FailureFacts& f) { return !f.fromDatabase && mentions(f, {"Too many levels of symbolic links"}); },
     "这个位置上是一个链接，程序不通过链接写文件：请换一个位置，或者移走这个链接。", false},
    {[](const FailureFacts& f) { return !f.fromDatabase && mentions(f, {"File name too long"}); },
     "文件名太长，写不进去：请换一个短一些的名字。", false},
    {[](const FailureFacts& f) { return !f.fromDatabase && mentions(f, {"Is a directory"}); },
     "这个名字已经是一个文件夹：请换一个文件名。", false},
    {[](const FailureFacts& f) {
         return !f.fromDatabase &&
                (f.number == automation::err::PathNotFound || f.number == automation::err::FileNotFound ||
                 mentions(f, {"No such file or directory", "Not a directory"}));
     },
     "文件或它所在的文件夹不存在：详细信息中写着是哪一个。", false},
    {[](const FailureFacts& f) {
         return mentions(f, {"attempt to write a readonly database", "Read-only file system", "read-only transaction"});
     },
     "数据库只能读、不能写：这个用户没有写门店数据文件的权限，或者文件所在的磁盘只能读。", true},
    {[](const FailureFacts& f) {
         return mentions(f, {"database disk image is malformed", "file is not a database"});
     },
     "数据库文件已经损坏，读不出来：请用备份恢复。", true},
    {[](const FailureFacts& f) { return mentions(f, {"disk I/O error"}); },
     "读写磁盘出错，数据写不进去：磁盘可能已满、已损坏，或者文件已经大到不能再大。", true},
    // The second: a catalogue of the SQL Server form whose file is not there.
    {[](const FailureFacts& f) {
         return mentions(f, {"unable to open database file", "requested by the login. The login failed."});
     },
     "数据库文件打不开：它不在了，或者这个用户没有读写它或它所在文件夹的权限。", true},
    // A local service's place (its socket), which the system refuses by the
    // number of a permission although no permission is missing.
    {[](const FailureFacts& f) { return mentions(f, {"A service answers at "}); },
     "另一个服务已经在这个位置上运行：同一个位置只能有一个服务，请先停止它，或者换一个位置。", false},
    {[](const FailureFacts& f) { return mentions(f, {" exists and is no socket."}); },
     "这个位置上已经有一个文件，它不是服务的位置：请换一个位置，或者移走这个文件。", false},
    {[](const FailureFacts& f) {
         return f.number == automation::err::PermissionDenied ||
                mentions(f, {"Permission denied", "Operation not permitted"});
     },
     "这个用户没有读写所需文件或文件夹的权限：详细信息中写着是哪一个。", false},
    // A server's login without a right it needs (a table's, a schema's, a
    // function's): the server names it in the detail.
    {[](const FailureFacts& f) {
         return mentions(f, {"permission denied for ", "must be owner of "});
     },
     "数据库服务器没有给这个登录所需的权限：详细信息中写着缺少的是哪一项。", false},
    // Every write after it would wait the lock wait out in its turn and fail the same.
    {heldByAnotherWriter, "数据库正被其他用户使用，请稍后重试。", true},
    {[](const FailureFacts& f) { return f.code == sqldb::ErrorCode::Timeout; }, "数据库操作超时，请稍后重试。", false},
    {[](const FailureFacts& f) { return mentions(f, {"String or binary data would be truncated."}); },
     "文字超过了数据库中这一栏能保存的长度。", false},
    {[](const FailureFacts& f) {
         return f.code == sqldb::ErrorCode::Constraint || f.number == ado::err::IntegrityViolation;
     },
     "数据与已有的记录冲突（重复或缺少必需的值）。", false},
    {[](const FailureFacts& f) { return f.code == sqldb::ErrorCode::NoSuchTable || f.number == ado::err::NoSuchTable; },
     "数据库中缺少所需的表，可能不是本系统的账套。", false},
    // A window's own control refusing what was asked of it.
    {[](const FailureFacts& f) {
         return f.number == automation::err::InvalidCall &&
                (endsWith(f.text, " is disabled") || endsWith(f.text, " is hidden") || endsWith(f.text, " is locked"));
     },
     "这个按钮或输入框现在不能用：它没有启用、看不见或者只能读。", false},
    // Calls the program makes wrongly: nothing the clerk did or can mend.
    {[](const FailureFacts& f) {
         return f.number == automation::err::ArgumentNotOptional ||
                f.number == automation::err::WrongNumberOfArguments || f.number == automation::err::MemberNotSupported;
     },
     "程序内部出错，这一步没有做完。", false},
    {[](const FailureFacts& f) { return f.fromDatabase; }, "数据库出错。", false},
};

// A text in the user's language, or as written when the language cannot be
// read: a damaged settings file must not hide the failure being told.
std::string inUsersLanguage(const char* text) {
    try {
        return translate(text);
    } catch (const automation::AutomationError&) {
        return text;
    }
}

const Cause* causeOf(const FailureFacts& failure) {
    for (const Cause& c : kCauses)
        if (c.applies(failure)) return &c;
    return nullptr;
}

}  // namespace

std::string FailureFacts::detail() const {
    if (code) return std::to_string(nativeNumber) + " " + text;
    return (number ? std::to_string(number) + " " : "") + text;
}

FailureFacts failureFactsOf(const automation::ErrorState& error) {
    FailureFacts f;
    f.number = error.number;
    f.text = error.description;
    f.fromDatabase = error.source == ado::kProviderSource;
    return f;
}

FailureFacts failureFactsOf(const std::exception& error) {
    if (auto* e = dynamic_cast<const automation::AutomationError*>(&error)) {
        FailureFacts f = failureFactsOf(automation::ErrorState{e->number(), e->source(), e->description(), {}, 0});
        if (auto* damaged = dynamic_cast<const sys::DamagedSettingsFile*>(e)) f.settingsFile = damaged->file().string();
        return f;
    }
    FailureFacts f;
    if (auto* e = dynamic_cast<const sqldb::DbError*>(&error)) {
        f.text = e->message();
        f.code = e->code();
        f.nativeNumber = e->nativeError();
        f.fromDatabase = true;
    } else {
        f.text = error.what();
    }
    return f;
}

bool heldByAnotherWriter(const FailureFacts& f) {
    // Also by the engines' words alone, as a window may pass the text on
    // without its number. A deadlock or a transaction the server could not
    // serialise with another is the same for the clerk: another writer held
    // what the save needed, and the save, undone whole, may be tried again.
    return f.code == sqldb::ErrorCode::Busy || f.code == sqldb::ErrorCode::Conflict || f.number == ado::err::Timeout ||
           mentions(f, {"database is locked", "database table is locked", "Lock request time out period exceeded",
                        "was deadlocked on lock resources", "could not be serialized with another one"});
}

bool toldAsItStands(const FailureFacts& f) {
    return f.code == sqldb::ErrorCode::Refused || f.number == ado::err::ValueRefused;
}

std::optional<std::string> failureCause(const FailureFacts& failure) {
    if (toldAsItStands(failure)) return failure.text;
    const Cause* cause = causeOf(failure);
    if (!cause) return std::nullopt;
    return vb::fillPlaceholders(inUsersLanguage(cause->text), {failure.settingsFile});
}

bool stopsEveryWrite(const FailureFacts& failure) {
    const Cause* cause = causeOf(failure);
    return cause && cause->stopsEveryWrite;
}

namespace {

std::string withDetail(const std::optional<std::string>& cause, const FailureFacts& facts) {
    if (toldAsItStands(facts)) return facts.text;
    const std::string detail = vb::fillPlaceholders(inUsersLanguage("详细信息: {}"), {facts.detail()});
    return cause ? *cause + "\n" + detail : detail;
}

}  // namespace

std::string causeAndDetail(const automation::ErrorState& error) {
    const FailureFacts facts = failureFactsOf(error);
    return withDetail(failureCause(facts), facts);
}

std::optional<std::string> knownFailure(const automation::ErrorState& error) {
    const FailureFacts facts = failureFactsOf(error);
    auto cause = failureCause(facts);
    if (!cause) return std::nullopt;
    return withDetail(cause, facts);
}

namespace {

// A character of the Chinese script (the unified ideographs and their extensions).
bool isHan(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3134F);
}

// Whether the first line says something in Chinese outside what it quotes
// ("…", “…”, 「…」): a quoted value is the clerk's or the data's, not the
// message's own words.
bool saysSomethingInChinese(std::string_view text) {
    text = text.substr(0, text.find('\n'));
    char32_t closing = 0;
    for (size_t at = 0; at < text.size();) {
        const char32_t c = vb::utf8::decode(text, at);
        if (closing) {
            if (c == closing) closing = 0;
        } else if (c == U'"') closing = U'"';
        else if (c == U'\u201C') closing = U'\u201D';
        else if (c == U'\u300C') closing = U'\u300D';
        else if (isHan(c)) return true;
    }
    return false;
}

// What is said of a failure of no known cause whose words are not the program's.
constexpr const char* kUnforeseen = "程序内部出错，这一步没有做完。";

// Whether the text is a failure already told (its cause, then the detail):
// told again it stays as it is, not wrapped a second time (a service's
// answer, a failure raised on under the caller's source).
bool alreadyTold(const std::string& text) {
    const std::string label = inUsersLanguage("详细信息: {}");
    const std::string mark = "\n" + label.substr(0, label.find("{}"));
    return text.find(mark) != std::string::npos;
}

std::string told(const FailureFacts& facts, const std::string& description) {
    if (!facts.code && alreadyTold(facts.text)) return description;
    if (auto cause = failureCause(facts)) return withDetail(cause, facts);
    if (inTheProgramsWords(facts)) return description;
    return withDetail(inUsersLanguage(kUnforeseen), facts);
}

}  // namespace

bool inTheProgramsWords(const FailureFacts& f) {
    if (toldAsItStands(f)) return true;
    if (f.fromDatabase || f.code || f.text.empty()) return false;
    if (f.number != 0 && f.text == automation::runtimeErrorText(f.number)) return false;
    // The words of the other languages cannot be told from a component's by
    // their script: there, every text but the runtime's is taken as it stands.
    std::string language = "chs";
    try {
        language = currentLanguage();
    } catch (...) {
        automation::DropError(automation::Dropped::Probe);  // a damaged settings file: the default language's rule
    }
    return language == "en" || saysSomethingInChinese(f.text);
}

std::string toldFailure(const automation::ErrorState& error) { return told(failureFactsOf(error), error.description); }

std::string toldFailure(const std::exception& error) {
    const FailureFacts facts = failureFactsOf(error);
    return told(facts, facts.text);
}

}  // namespace host
