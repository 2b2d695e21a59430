#pragma once
// The console's function numbers and what each one does: the right it
// checks (or none), the operation-log lines written before and after, and
// its action: a host single-class bill, one entry call on a component
// created by programmatic identifier, or an outside program. The host lists
// its retail menu from this table (read-only: consoleFunctions() and
// findConsoleFunction()); the console dispatches by it.
//
// Usage (a host listing the menu):
//   for (const QelRetail::ConsoleFunction& f : QelRetail::consoleFunctions())
//       menu.add(f.funcId, ZarVBF::translate(f.caption), QelRetail::describeAction(f));
//
// Captions are Simplified Chinese, the keys of their translations in
// resources/lang/QelRetail.<language>.txt.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "automation/Variant.h"

namespace QelRetail {

// Object groups of the right checks.
constexpr int32_t GroupRetail = 3819;    // the system's own functions
constexpr int32_t GroupHostBill16 = 16;  // host bills
constexpr int32_t GroupHostBill18 = 18;  // host bills
constexpr int32_t GroupPosFunctionKeys = 60;
constexpr int32_t GroupOutsidePrograms = 80;

// Desired-access bits.
constexpr int32_t AccessRead = 1;
constexpr int32_t AccessAdd = 2;
constexpr int32_t AccessRun = 32;

struct RightCheck {
    int32_t group = 0;
    int32_t objectId = 0;
    int32_t access = 0;            // ignored when branchDependent
    bool branchDependent = false;  // read (1) at a branch shop, add (2) elsewhere
    const char* source = "";
};

struct LogLine {
    const char* id = "";
    int16_t type = 0;
    const char* text = "";
};

enum class ActionKind { Bill, Component, Program };

// How the parameters of an outside program are made from the login's
// server and catalogue.
enum class ProgramParameters {
    Shop,          // "零售版V4#<server>#<catalogue>"
    DailyBalance,  // "/Vesion=4.0/DB=<catalogue>/Server=<server>"
};

struct ConsoleFunction {
    int32_t funcId = 0;
    const char* caption = "";  // the menu text, Simplified Chinese
    std::optional<RightCheck> right;
    ActionKind kind = ActionKind::Bill;
    // Bill.
    int32_t billClass = 0;
    // Component.
    const char* progId = "";
    const char* member = "";
    std::vector<automation::Variant> arguments;
    // The component is created before the first log line (else after it).
    bool createBeforeLog = false;
    // Program.
    int32_t folderKind = 0;
    const char* programFile = "";
    ProgramParameters parameters = ProgramParameters::Shop;
    std::optional<LogLine> logBefore;
    std::optional<LogLine> logAfter;
};

// Every function, in the order of their numbers.
std::span<const ConsoleFunction> consoleFunctions();
// The function of a number, nullptr for a number the console does not know.
const ConsoleFunction* findConsoleFunction(int32_t funcId);
// A short description of the action ("bill 1070002",
// "QelCardManage.Application.ShowForm(5, 0)", "program \XWOthers\scale.exe").
std::string describeAction(const ConsoleFunction& f);

}  // namespace QelRetail
