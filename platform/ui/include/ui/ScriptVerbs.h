#pragma once
// What a person or a test script can do to a control, by verb: "click
// cmdOK", "cell Spread 3 2", "pick lvItems 2". Each control class declares
// the verbs it answers in a table of its own (inheriting its base class's
// table); the command driver finds the control a command names and runs the
// row of its table that fits, so a new control brings its verbs with it and
// the terminal's help lists them.
//
//   const ui::ScriptVerbs& Gauge::scriptVerbs() const {
//       static const ui::ScriptVerbs verbs(
//           {ui::verbFor<Gauge>("set", "<percent>", "移动指针",
//                               [](Gauge& g, ui::VerbArgs a) { g.userSet(ui::verbNumber(a[0], "百分比")); })},
//           &Control::scriptVerbs());
//       return verbs;
//   }
//
// The words of a row say what follows the control's name: "<col> <row>"
// two arguments, "[<row>]" an optional one, "<row>..." one or more, and a
// plain word ("button") must be typed as it stands. A row's action throws
// ScriptFailure for arguments it cannot use (verbNumber does), and
// automation errors where the control refuses what the user does.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Callback.h"

namespace ui {

class Control;

using VerbArgs = std::span<const std::string>;

struct ScriptVerb {
    std::string verb;   // "cell"
    std::string words;  // what follows the control: "<col> <row>"
    std::string help;   // what it does, for a person: Chinese, shown through uiText (ui/Texts.h)
    automation::Callback<void(Control&, VerbArgs)> run;
    // Whether a control of the class offers the verb now (empty: always).
    automation::Callback<bool(const Control&)> offered;

    // Whether `args` fit the words.
    bool fits(VerbArgs args) const;
};

// A row whose action takes the control as its own class.
template <class C, class F>
ScriptVerb verbFor(std::string verb, std::string words, std::string help, F run) {
    return ScriptVerb{std::move(verb),
                      std::move(words),
                      std::move(help),
                      [run](Control& c, VerbArgs a) { run(static_cast<C&>(c), a); },
                      {}};
}

class ScriptVerbs {
public:
    explicit ScriptVerbs(std::vector<ScriptVerb> own, const ScriptVerbs* inherited = nullptr);

    // The row for `verb` that fits `args` on `control`, the class's own rows
    // before inherited ones; nullptr when none does.
    const ScriptVerb* find(const Control& control, std::string_view verb, VerbArgs args) const;
    // Every row `control` offers, own rows first.
    std::vector<const ScriptVerb*> offered(const Control& control) const;

private:
    std::vector<ScriptVerb> own_;
    const ScriptVerbs* inherited_;
};

// A whole number argument; ScriptFailure naming `what` (Chinese, shown
// through uiText) otherwise.
int verbNumber(const std::string& word, const char* what);

}  // namespace ui
