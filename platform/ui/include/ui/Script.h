#pragma once
// The command language that drives forms, from a test script or typed by a
// person at the terminal. One command per line; words are separated by
// blanks; "double quotes" hold blanks (\" and \\ inside); # starts a comment.
// A control is named as on its form: txtName, cmdStatus(3), or with the form
// class first: frmEditor.txtName; a property follows after a point:
// txtName.Text. Commands act on the active form.
//
// Commands on a control are the control's own verbs (ui/ScriptVerbs.h): the
// driver finds the control and runs the verb its class declares, so the
// list below grows with the controls:
//
//   set <ctl> <value>          enter a value as the user would (text, check
//                              box 0/1, list item, page, date, number)
//   click <ctl>                click a button, check box, option, label ...
//   click <toolbar> <tool>     click a tool of a toolbar
//   click <inputbox> button    click the lookup button of an input box
//   click <grid> <col> <row>   click a cell of a spreadsheet grid
//   dblclick <ctl> [row | col row]
//   focus <ctl>                move the focus (Validate may refuse)
//   pick <ctl> <item>          choose a list/combo item, list view row (key,
//                              number or text), tree node, ledger row(s) (by
//                              the number shown, from 1 below the titles), tab
//   check <ctl> <item>         tick a list view row or list box item;
//   check <grid> <col> <row>   click a check-box cell
//   sort <ctl> <column>        click a list view or ledger column title
//   cell <grid> <col> <row>    make a cell active (LeaveCell may refuse)
//   edit <grid> <col> <row> <text>  type a cell's value
//   tab <ctl> <page>           choose a tab page (number or caption)
//   expand|collapse <tree> <node>
//   nav <navigator> first|previous|next|last
//
// Commands of the driver itself:
//
//   type <text>                type the text into the focused control, key by key
//   key <keys>                 press keys in SendKeys notation: {ENTER} {TAB}
//                              {ESC} {F2} ^{TAB} +{END} {HOME}+{END} ...
//                              (^c ^x ^v, ^{INS} +{DEL} +{INS}: the clipboard;
//                              %s: the access key S)
//   clipboard <text>           put the text on the clipboard, as another
//                              program copies it
//   answer <Yes|No|OK|Cancel|Abort|Retry|Ignore | "text" | row number>
//                              answer the open dialog (a button also by the
//                              text it shows in the user's language: 是, 确定);
//                              a multi-select picker takes several rows: answer 2 4 5
//   expect dialog <text>       the open dialog shows exactly this text
//   expect dialog-contains <text>
//   expect title <text>        the open dialog's title
//   expect <ctl>[.<Prop>] <value>   a control's value (default property) or property
//   expect enabled|disabled|visible|hidden|focus <ctl>
//   expect form <FormClass>    the active form
//   expect cell <grid> <col> <row> <text>   (a list cell: its item's text in sight)
//   expect clipboard <text>    what the clipboard holds
//   expect popup <text>        the open list's selected row (its first shown
//                              column), "none" or "closed"
//   expect printout-contains <text>  the last printout
//   read <ctl>[.<Prop>]        print a value
//   close [<FormClass>] | q    close a form as the user does (QueryUnload mode 0)
//   open <FormClass>           show a form class registered to be opened by
//                              name, modeless (refused for any other)
//   wait <ms>                  let the time pass for the forms' timers (they
//                              fire); the dates of what is saved do not move
//   popup                      print the open list (a popup name list)
//   popup click|dblclick <n>   click row n of those shown (from 1)
//   popup press|move <y>, popup release   hold the left button at y (pixels
//                              of the list; below or above it to drag)
//   popup scroll <value>       move the list's scroll bar
//   popup outside              press the mouse outside the list (it closes)
//   doevents                   run pending work
//   show                       print the active form (or the open dialog)
//   help [<ctl>]               the commands, and what each control of the
//                              active form takes; with a control, its verbs
//
// A test script is strict: a command while a dialog is open fails unless it
// answers or inspects it. The terminal takes a person's answers to dialogs
// itself (ui/Terminal.h).
#include <ostream>
#include <string>
#include <vector>

namespace ui {

// What of a typed line goes into a password box (Control::holdsSecret): the
// words after a password box the command names (set txtPwd x, expect
// txtPwd.Text x, expect contains txtPwd x; an array of password boxes named
// without its index too), a box a form declares (ui/PasswordBoxes.h) as well
// as one open now, so that a line typed before its form opens or after it
// closed keeps its secret too; and, while a password box has the focus, the
// words a person types into it (type, key, clipboard, answer) or a whole line
// that is no command. A quote left open runs to the end of the line.
// Wherever the line or a failure of it is quoted or recorded, those words are
// masked where they stand as words of the text (or quoted pieces of them),
// never inside the program's own words.
struct LineSecrets {
    std::string shown;               // the line as it may be quoted: its secret words masked
    std::vector<std::string> words;  // the secret words, as typed
    // `text` with every secret word in it masked, and whatever it quotes
    // (“...”) that is a piece of one.
    std::string masked(std::string text) const;
    // Adds what `other` found (the same line looked at again after it ran).
    void add(const LineSecrets& other);
};

class ScriptInterpreter {
public:
    explicit ScriptInterpreter(std::ostream* out = nullptr) : out_(out) {}
    // Runs one command; throws ScriptFailure when it cannot run or an
    // expectation does not hold.
    void run(const std::string& line);
    static std::vector<std::string> tokenize(const std::string& line);
    // The secrets of `line` on the forms as they stand now.
    static LineSecrets secretsOf(const std::string& line);
    // The commands for a person: the driver's own, then what each control of
    // the active form takes; with `control` named, that control's verbs.
    static std::string help(const std::string& control = {});

private:
    std::ostream* out_;
};

}  // namespace ui
