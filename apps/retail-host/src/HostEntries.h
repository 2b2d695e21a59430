#pragma once
// Every road into the host: each command of the command line, each choice of
// the menu and each target of `run`, with the right it checks before it opens
// a window or reads or writes the account set. The forms of every entry run
// through FormRun, which takes the entry's row and checks its right first
// (mayOpen), whichever road reached it (the menu, `run`, a script, the
// terminal, windows): no screen opens without a row of this table. A refusal
// is told as the console tells one (the security service's message naming
// the rights object) and opens nothing.
//
//   const HostEntry& approval = hostEntry(EntryId::Approval);
//   if (mayOpen(approval)) ...;   // refused: told, nothing read or written
//
// The screens that neither a console function nor their component gives a
// rights object are guarded by objects of the host's own (group 3820,
// HostRightsGroup), which only the administrators' group holds until they
// are granted (t_HostRight); the README lists them.
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace ui {
class Form;
}

namespace retailhost {

enum class EntryId {
    // Choices of the menu and targets of `run`.
    Function,
    ItemPrices,
    Report,
    BaseData,
    Approval,
    Hooking,
    AccountControl,
    Tools,
    Lookup,
    Requests,
    MenuHelp,
    MenuList,
    MenuQuit,
    // Commands of the command line.
    Menu,
    Password,
    Init,
    Sync,
    TakeOver,
    OutOfUse,
    Functions,
    AccountControlService,
    Help,
};

// The object group of the host's own rights objects.
inline constexpr int32_t HostRightsGroup = 3820;

struct EntryRight {
    enum class Kind {
        Object,       // the host asks the console's AccessCheck for the object below
        Report,       // the report's own object from the report catalogue, through the console's RptAccessCheck
        Console,      // the function's object from the console's table: asked before the console is called
        OwnPassword,  // one's own password; another user's only for the administrators' group
        NoLogin,      // runs without a login (see `guards`)
        Nothing,      // reads and writes nothing of the account set
    };
    Kind kind = Kind::Nothing;
    int32_t group = 0;
    int32_t objectId = 0;
    int32_t access = 0;  // the desired-access bits (1 read, 32 run)
    const char* source = "";
};

struct HostEntry {
    EntryId id;
    const char* name;     // as typed: "run approval", "menu: approval"
    const char* caption;  // what it opens, in Simplified Chinese
    EntryRight right;
    const char* from;  // where its rights object comes from, or why it needs none
};

// Every entry, in the order of EntryId.
std::span<const HostEntry> hostEntries();
const HostEntry& hostEntry(EntryId id);

// Whether the logged-in user may open the entry; `argument` is the report's
// id for a report. A refusal is shown as a message box of the dialog host
// (the console's no-right message naming the object), as is a check that
// failed, which refuses.
bool mayOpen(const HostEntry& entry, const std::string& argument = {});

// The roads behind the entries: every window one window opens from another
// (an editor from its list by 新增, 修改, a double click or Enter; a picker
// from a box's F7 or lookup button; a drill-down or the filter again from a
// report; a dialog of the window), each with the right it needs, which the
// gate checks before the window loads, whichever gesture or verb opened it.
// A window opened from another that has no row here opens nothing.
struct InnerRoad {
    const char* form;      // the window's class; "frmFilter#": frmFilter and a report's id
    const char* openedAs;  // how it is opened (ui::Form::openedAs): "" its only way, "#" a report's id
    const char* from;      // the windows and gestures that open it
    const char* caption;   // what it opens, in Simplified Chinese
    EntryRight right;      // Object: checked; Report: the report the form or openedAs names; Nothing: opens
    const char* why;       // where its right comes from, or why it needs none
};

std::span<const InnerRoad> innerRoads();
// The row of a window opened as `openedAs`, or nullptr.
const InnerRoad* findInnerRoad(const std::string& form, const std::string& openedAs);
// The report a Report row's window is for (from the form's name or openedAs).
int32_t innerRoadReport(const InnerRoad& road, const std::string& form, const std::string& openedAs);
// The gate: whether the logged-in user may open `form` from `from`. A
// refusal is told as the console tells one (naming the rights object); a
// window without a row is refused, told so.
bool mayOpenFrom(ui::Form& form, ui::Form& from);
// The rows the gate was asked about in this process ("form|openedAs" as the
// row names them; a window without a row by its own name and way).
const std::set<std::string>& innerRoadsAsked();
// Puts the gate in place for every form the host shows.
void guardInnerRoads();

}  // namespace retailhost
