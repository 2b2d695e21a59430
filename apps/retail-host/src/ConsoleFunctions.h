#pragma once
// The retail console's functions: the numbers the host's menu passes as
// FUNCID, and what each one opens.
#include <cstdint>
#include <span>
#include <string>

namespace retailhost {

enum class ActionKind {
    Bill,       // one of the host's single-class bills, by class type
    Component,  // a component created by programmatic identifier, one entry call
    Program,    // an outside program
};

struct ConsoleFunction {
    int32_t id;
    const char* name;
    ActionKind kind;
    int32_t billClass = 0;       // Bill
    const char* progId = "";     // Component
    const char* member = "";     // Component: the entry call
    const char* arguments = "";  // Component: its arguments, as text
    const char* program = "";    // Program: the file below its folder
};

// Every function, in number order.
std::span<const ConsoleFunction> consoleFunctions();

// The programmatic identifier of the host service that opens single-class bills.
inline constexpr const char* BillServiceProgId = "ZarSingleClassBill.ClassInfoManager";

// "QelMCBaseData.Application.ShowBaseData(51)", "bill 1070002", "program \XWOthers\scale.exe".
std::string describeAction(const ConsoleFunction& f);

// The programmatic identifier a function needs registered, or empty for
// outside programs.
std::string neededProgId(const ConsoleFunction& f);

// The function of a number, or nullptr.
const ConsoleFunction* findConsoleFunction(int32_t id);

}  // namespace retailhost
