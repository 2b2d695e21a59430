#pragma once
// Every save the program has, as data: for each, the window or command and
// the action that saves, the tables it writes, what it compares with what it
// read, how a failure is told, the journal and log rows it writes and the
// functions of the tree that hold its write; and the walk that proves it, as
// the script commands (ui/Script.h) a clerk types in that window.
//
// It is the one source of the table of saves: docs/saves.md is its
// rendering (renderSaveTable), which a test holds equal to it, and the save
// walk (SaveWalkTests.cpp) plays every entry. Another test may play the same
// walks with values of its own: `open` types the value where "{v}" stands.
//
//     for (const SaveEntry& e : saveEntries())
//         if (const SaveWindow* w = saveWindowOf(e); w && !typedBox(e).empty())
//             play("run " + w->run, e.open, e.save ...);
#include <span>
#include <string>
#include <vector>

namespace hosttest {

// A window the walk opens: `retail-host run <run>`, logged in as the demo
// user on a copy of the demo shop, after the shop's data is changed by
// `prepare` (SQLite SQL on its account set).
struct SaveWindow {
    std::string run;      // "20100102", "base 621", "item 02.00007", "hook"
    std::string caption;  // as the clerk knows it: "柜台"
    std::string home;     // a control of the first form, which the walk reads to know the window is idle there
    std::string leave;    // the script lines that close the first form
    std::vector<std::string> prepare{};
    // The window is its first form and closes at the end of each entry (a
    // save that closes it, a close): the clerk opens it again from the menu.
    bool reopens = false;
};

// A figure or a name the clerk is shown of the record a save writes: what
// the terminal's `read` reads ("InputTool(3)", a cell: "vsDetail(0) 3 1",
// "lvInfo K_0991 2", "Ldg * 4" for the row selected), and the text it must
// equal, as SQLite SQL of the shop's account set giving one value ("" for no
// row).
struct Look {
    std::string read;
    std::string stored;
};

// A record a save's write names that the clerk chose, deleted or disabled by
// another clerk between the choice and the confirmation (or the card a money
// or status write changes, taken out of use so between the search and the
// confirmation): the save is refused (a message containing `told` answered),
// writes nothing, keeps what was typed (the entry's `kept`) and leaves as
// the entry's `close` does (or as `after` says).
struct GoneReference {
    std::string what;  // the field, as the window names it ("承租人")
    std::string how;   // "deleted", "disabled" or "lost"
    // SQLite SQL on the shop that another clerk's connection runs between the
    // choice and the confirmation, and what puts the record back afterwards.
    std::vector<std::string> gone, back;
    // Script lines after the entry's `open` that choose the record, where
    // `open` does not; and the save, where the choice is part of it ("" the
    // entry's `save`, its question answered as there).
    std::string choose = "";
    std::string save = "";
    std::string control = "";             // read when the choice is made ("" the entry's `control`)
    std::string told = "已被删除或禁用";  // what the refusal says
    // The lines after the refusal answered, back to the first form ("": the
    // entry's `kept` and `close`).
    std::string after = "";
};

// One save. The walk of an entry starts and ends at its window's first form.
struct SaveEntry {
    std::string key;  // unique: "base 621 edit"
    // The window (SaveWindow::run), a command of the program ("password",
    // "init", "sync"), or kUnreached for a writer no window or command reaches.
    std::string run;

    // The table's columns.
    std::string action;    // the button or verb that saves
    std::string tables;    // the tables it writes
    std::string compared;  // what it compares with what it read, or "nothing" and why
    std::string told;      // how a failure is told
    std::string journal;   // the journal and log tables it writes rows to ("" none)
    std::string writers;   // the functions of the tree that hold its write transaction
    // A save the window walk does not play (a run, a command, a member no
    // window reaches): the tests that prove it, by suite and name.
    std::string provedBy = "";

    // The walk, as script lines; "{v}" stands for the clerk's value.
    std::string open;     // from the first form: reads the record and types the value
    std::string control;  // a control of the form `open` ends on, read to know it is done
    std::string save;     // saves (with its confirmations answered), up to how it went
    std::string confirm;  // a save that stands: what it asks after `save`, answered (the later save is refused first)
    std::string outcome;  // a save that stood: its own message answered, the window showing the record as saved
    std::string saved;    // after a save that stood, back to the first form
    // What the clerk sees, read where the save asks to be confirmed (the
    // first question `save` and `confirm` answer) or, asking nothing, at the
    // click that saves: each equals what the save wrote.
    std::vector<Look> confirmed;
    // Read after `outcome`: each equals what is stored.
    std::vector<Look> shown;
    // Where no look is read, why.
    std::string unseen = "";
    // What the later of two clerks' saves is refused with, a message a line,
    // each answered OK ("message => No": answered No; "contains text": a
    // message holding the text among its lines); "": it stands too.
    std::string refusal;
    std::string kept;   // after a failure was answered: what was typed is still there
    std::string close;  // then leaves the window, answering its question No, back to the first form
    std::string values[2];
    // On a read-only shop, what is typed after `open`, back to the first
    // form; "": `save`, a message box with the cause answered OK, `kept` and
    // `close`.
    std::string readOnly;
    // While another process holds the shop's database (a write transaction
    // open), what is typed from the first form back to it, for a window
    // whose reading is told busy already; "": `open`, then as on a read-only
    // shop (readOnly, or its default), told busy (kBusyTold) where that is
    // told read-only.
    std::string busy = "";
    // The records its write names, each gone before the save is confirmed.
    std::vector<GoneReference> references = {};
};

// The two ways another clerk takes a record away: disabled (its `flag` set
// to 1; none for a kind of record that cannot be disabled) and deleted.
std::vector<GoneReference> goneRecords(const std::string& what, const std::string& table, const std::string& condition,
                                       const std::string& flag = "FDeleted", const std::string& choose = "",
                                       const std::string& save = "", const std::string& control = "");

// The two ways another clerk takes a card type away, and a third: deleted
// and made again under its code (its only key), as another type.
std::vector<GoneReference> goneCardType(const std::string& condition, const std::string& choose = "",
                                        const std::string& save = "", const std::string& control = "");

// The card a money or status write changes, taken out of use by another
// clerk between the search and the confirmation, each way with the words
// its refusal holds ("" for a way the write does not refuse) and the lines
// after it ("": the entry's `kept` and `close`): disabled in the card list,
// reported lost at the desk (`status`, what puts it back), deleted.
struct CardTakenAway {
    std::string disabled, lost, deleted;
    std::string afterDisabled = "", afterLost = "", afterDeleted = "";
};
std::vector<GoneReference> cardTakenAway(const std::string& card, const std::string& status, const CardTakenAway& told,
                                         const std::string& save = "");

// A message box telling that the shop may not be written, answered.
inline constexpr const char* kReadOnlyTold = "expect dialog-contains 数据库只能读、不能写\nanswer OK\n";

// The words of a message telling that another process holds the shop, and
// the box that tells it, answered.
inline constexpr const char* kBusyWords = "数据库正被其他用户使用";
inline constexpr const char* kBusyTold = "expect dialog-contains 数据库正被其他用户使用\nanswer OK\n";

// The `run` of a writer of the tree that no window or command of the program
// reaches (a member only another program calls); its tests are `provedBy`.
inline constexpr const char* kUnreached = "-";

std::span<const SaveWindow> saveWindows();
std::span<const SaveEntry> saveEntries();
// The window an entry is walked in; nullptr for an entry its tests prove.
const SaveWindow* saveWindowOf(const SaveEntry& entry);
// The window of the walk that `retail-host run <run>` opens; nullptr for none.
const SaveWindow* windowRun(const std::string& run);

// A journal or log table with the column that names the clerk: every row a
// save adds to one of them carries the login's user id.
struct JournalColumn {
    const char* table;
    const char* user;
    const char* what = nullptr;  // the column that says what the row records, where there is one
};
std::span<const JournalColumn> journalColumns();
// Whether a row the console writes as a function opens or closes (its
// FFunctionID: "SYS009", "LS0001", ...), which no save writes.
bool isOpeningLog(const std::string& functionId);

// The box an entry's clerk types the value into: a box's name
// ("txtName", "InputTool(3)"), or a grid and its cell ("vsDetail(0) 3 1");
// "" for an entry that types none (a delete, a run).
std::string typedBox(const SaveEntry& entry);

// The Markdown page docs/saves.md.
std::string renderSaveTable();

}  // namespace hosttest
