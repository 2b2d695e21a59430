/*
 * Runs script lines that act on the application as a person at the keyboard and mouse would. A
 * line is split into words; answering, looking and checking dialogs are handled first, since they
 * work while a dialog is open, and anything else is refused until the dialog has been answered.
 * The remaining lines run inside app().userAction, either as a driver command from a fixed table
 * or as a verb of the control they name. Problems end the line with a ScriptFailure worded for the
 * user, and errors raised by controls are turned into one as well. The rest of the code resolves
 * references to controls and builds the help text.
 */
#include "ui/Script.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "ScriptNames.h"
#include "automation/CaseInsensitive.h"
#include "automation/Convert.h"
#include "ui/Application.h"
#include "ui/Clipboard.h"
#include "ui/LedgerGrid.h"
#include "ui/ListItem.h"
#include "ui/ListView.h"
#include "ui/MessageHook.h"
#include "ui/PopupWindow.h"
#include "ui/Printing.h"
#include "ui/SpreadGrid.h"
#include "ui/Terminal.h"
#include "ui/Texts.h"
#include "ui/VisibleText.h"

namespace ui {

using automation::iequals;

namespace {

[[noreturn]] void fail(const std::string& why) { throw ScriptFailure(why); }
// What a control raised refuses the line in the user's words.
[[noreturn]] void failRaised(const automation::AutomationError& e) {
    fail(failureWording({e.number(), e.source(), e.description(), {}, 0}));
}

// The result of resolve: form and control are set whenever it returns, and property stays empty
// when the reference names just a control. The pointers own nothing.
struct Target {
    Form* form = nullptr;
    Control* control = nullptr;
    std::string property;
};

// A form as the person knows it: by its caption, else by its name.
std::string formWords(const Form& form) { return form.caption().empty() ? form.className() : form.caption(); }

Form* formNamed(const std::string& name) {
    // Ignores case and takes the first match, so of two loaded forms of one class only the earlier
    // in the list can be named.
    for (auto& f : app().forms())
        if (iequals(f->className(), name)) return f.get();
    return nullptr;
}

// The parts of a reference, split at the dots outside its parentheses.
std::vector<std::string> referenceParts(const std::string& ref) {
    std::vector<std::string> parts;
    size_t a = 0;
    int depth = 0;
    // Runs one step past the end so that the last part is stored like the others.
    // "frm.ctl(3).Prop" gives "frm", "ctl(3)" and "Prop"; an empty reference gives one empty part,
    // so callers can count on parts[0].
    for (size_t i = 0; i <= ref.size(); ++i) {
        if (i < ref.size() && ref[i] == '(') ++depth;
        if (i < ref.size() && ref[i] == ')') --depth;
        if (i == ref.size() || (ref[i] == '.' && depth == 0)) {
            parts.push_back(ref.substr(a, i - a));
            a = i + 1;
        }
    }
    return parts;
}

// "ctl", "ctl(3)", "frm.ctl", "ctl.Prop", "frm.ctl(3).Prop".
Target resolve(const std::string& ref, bool wantProperty = true) {
    const std::vector<std::string> parts = referenceParts(ref);
    Target t;
    size_t k = 0;
    // The first part is a form only if more follows and a loaded form has that name. So "ctl.Prop"
    // goes to the active form, unless some form is called "ctl", which then wins.
    if (parts.size() > 1 && formNamed(parts[0])) t.form = formNamed(parts[k++]);
    else t.form = app().activeForm();
    if (!t.form) fail(uiText("没有显示的窗体"));
    if (k >= parts.size()) fail(uiText("“{}”里没有控件名", {ref}));
    std::string name = parts[k++];
    // -1 stands for "no index written", which the messages below tell apart from a wrong index.
    int index = -1;
    if (auto p = name.find('('); p != std::string::npos) {
        if (name.back() != ')') fail(uiText("控件名“{}”有误", {name}));
        // The text between the parentheses: in "ctl(3)" p is 3 and the size 6, so one character is
        // taken from position 4.
        index = verbNumber(name.substr(p + 1, name.size() - p - 2), "控件的序号");
        name = name.substr(0, p);
    }
    t.control = t.form->findControl(name, index);
    if (!t.control) {
        // Three different mistakes, tested from the broadest down: no control of that name, no
        // element with that index, or an array named without an index.
        if (!t.form->hasControlNamed(name)) fail(uiText("窗体“{}”中没有控件“{}”", {formWords(*t.form), name}));
        if (index >= 0)
            fail(uiText("窗体“{}”中没有控件“{}”", {formWords(*t.form), name + "(" + std::to_string(index) + ")"}));
        fail(uiText("控件“{}”要带序号，如“{}(0)”", {name, name}));
    }
    if (k < parts.size()) {
        if (!wantProperty) fail(uiText("“{}”指的是属性，这里要的是控件", {ref}));
        t.property = parts[k++];
    }
    // Parts left over after the property, as in "frm.ctl.Prop.More", refuse the whole reference.
    if (k < parts.size()) fail(uiText("引用“{}”有误", {ref}));
    return t;
}

// The user can only reach controls of the active form that are shown and enabled.
Control& usable(const std::string& ref) {
    Target t = resolve(ref, false);
    // The checks go from form to visibility to enabled state, so the message names the outermost
    // obstacle. A reference may well name a loaded form that is not the active one; that resolves,
    // but is refused here.
    if (t.form != app().activeForm())
        fail(app().activeForm()
                 ? uiText("“{}”在窗体“{}”上，现在用的是窗体“{}”",
                          {t.control->displayName(), formWords(*t.form), formWords(*app().activeForm())})
                 : uiText("“{}”在窗体“{}”上，现在没有在用的窗体", {t.control->displayName(), formWords(*t.form)}));
    if (!t.control->effectivelyVisible())
        fail(uiText("“{}”（{}）现在看不见，不能用", {t.control->displayName(), t.control->fieldName()}));
    if (!t.control->effectivelyEnabled())
        fail(uiText("“{}”（{}）不可用：它现在没有启用", {t.control->displayName(), t.control->fieldName()}));
    return *t.control;
}

std::string readValue(const Target& t) {
    if (t.property.empty()) return t.control->valueText();
    // An unknown property gets its own message here. A known one may still raise an error while it
    // is read, which run() turns into a refusal.
    if (!t.control->hasMember(t.property)) fail(uiText("“{}”没有属性“{}”", {t.control->displayName(), t.property}));
    return t.control->readProperty(t.property);
}

void need(const std::vector<std::string>& w, size_t n, const char* usage) {
    // n includes the command word, so need(w, 2, ...) asks for one argument.
    if (w.size() < n) fail(uiText("用法: “{}”", {usage}));
}

// What a cell shows, addressed as the other verbs address it: a spreadsheet
// grid's column and row, a list's row (key, text or number) and column (1
// its text), a ledger's row and column; "*" for a list's or a ledger's row is
// the one selected.
std::string readCell(Control& c, const std::string& first, const std::string& second) {
    // The order of the two words depends on the grid: a SpreadGrid takes column then row, the
    // other two take row then column.
    if (auto* g = dynamic_cast<SpreadGrid*>(&c))
        return g->shownCellText(verbNumber(first, "列号"), verbNumber(second, "行号"));
    const int column = verbNumber(second, "列号");
    if (auto* l = dynamic_cast<ListView*>(&c)) {
        // Only "*" can give no row, when nothing is selected; resolve returns a reference, so its
        // address is never null.
        ListItem* row = first == "*" ? l->selectedItem() : &l->resolve(first);
        if (!row) fail(uiText("{} 没有选中的行", {c.displayName()}));
        return row->cell(column);
    }
    if (auto* g = dynamic_cast<LedgerGrid*>(&c))
        return g->cellText(first == "*" ? g->currentRow() : verbNumber(first, "行号"), column);
    fail(uiText("{} 没有单元格", {c.displayName()}));
}

// Prints what `read` reads: a control's value, a property, or a cell. A look
// changes nothing, so it is taken while a dialog is open too.
void readCommand(const std::vector<std::string>& w, std::ostream* out) {
    need(w, 2, "read <control>[.<property>] | read <grid> <col> <row>");
    std::string ref = w[1], value;
    // Two words after the control make it a cell. In that form the reference must not name a
    // property, which the false passed to resolve enforces.
    if (w.size() >= 4) {
        value = readCell(*resolve(w[1], false).control, w[2], w[3]);
        ref += " " + w[2] + " " + w[3];
    } else {
        value = readValue(resolve(w[1]));
    }
    if (out) *out << visibleText(ref) << " = " << visibleText(value) << "\n";
}

DialogAnswer answerFor(const DialogRecord& d, const std::string& word) {
    DialogAnswer a;
    const DialogRequest& r = d.request;
    // A message box accepts nothing but one of its own buttons; free text has a meaning only for
    // the other kinds.
    if (r.kind == DialogKind::MessageBox) {
        // The text a button shows, or its constant name, which scripts written
        // in any language use.
        if (auto code = messageBoxButtonNamed(r.style, word)) {
            a.button = *code;
            return a;
        }
        fail(uiText("消息框“{}”没有按钮“{}”（它有的按钮: {}）", {r.text, word, messageBoxButtonList(r.style)}));
    }
    // Tested before rows and free text, so a word that names the Cancel button cancels a picker or
    // an input dialog even if a row has the same text.
    if (namesDialogButton(word, vbCancel)) {
        a.button = vbCancel;
        return a;
    }
    if (r.kind == DialogKind::Picker) {
        auto n = automation::parseNumber(word);
        int pick = -1;
        // A row's exact text outranks its number. Among rows with equal text the last wins,
        // because the loop does not stop at the first match.
        for (size_t i = 0; i < r.choices.size(); ++i)
            if (r.choices[i] == word) pick = static_cast<int>(i);
        // People count rows from 1 and picks from 0, so "2" gives pick 1.
        if (pick < 0 && n && *n >= 1 && *n <= static_cast<double>(r.choices.size())) pick = static_cast<int>(*n) - 1;
        // Past this line pick is still -1 only when the picker has no rows at all; the word itself
        // is then the answer's text.
        if (pick < 0 && !r.choices.empty()) fail(uiText("列表里没有“{}”这一行", {word}));
        if (pick >= 0) a.picks.push_back(pick);
        a.text = pick >= 0 ? r.choices[static_cast<size_t>(pick)] : word;
        return a;
    }
    a.button = vbOK;
    // Naming the OK button accepts the text the dialog proposed; any other word replaces it.
    a.text = namesDialogButton(word, vbOK) ? r.defaultText : word;
    return a;
}

void printForm(std::ostream* out) {
    if (!out) return;
    // An open dialog is described in place of the form behind it.
    if (DialogRecord* d = app().openDialog()) *out << describeDialog(d->request);
    else if (Form* f = app().activeForm()) *out << describeForm(*f);
    else *out << uiText("（没有显示的窗体）") << "\n";
}

}  // namespace

// The strict form: a quote left open refuses the line, where scriptWords with true would accept
// the rest as the word.
std::vector<std::string> ScriptInterpreter::tokenize(const std::string& line) { return scriptWords(line, false); }

std::vector<std::string> scriptWords(const std::string& line, bool closeOpenQuote) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Starts a comment only where a word would begin, so "a#b" stays one word.
        if (c == '#') break;
        std::string word;
        // A quote has meaning only at the start of a word: ab"c d" splits into ab"c and d". The
        // closing quote ends the word even without a blank, so "a"b gives two words.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                // \n and \t become a line feed and a tab; any other escaped character stands for
                // itself, which is how a quote gets into a quoted word. A backslash at the very
                // end of the line is kept as it is.
                if (d == '\\' && i < line.size()) {
                    char e = line[i++];
                    word += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    word += d;
                }
            }
            if (!closed && !closeOpenQuote) fail(uiText("引号没有配对"));
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        // Reached for "" too, so an empty word can be written, for example to expect an empty
        // value.
        out.push_back(word);
    }
    return out;
}

namespace {

using Words = std::vector<std::string>;

// Commands of the driver itself; the commands on controls are the
// controls' own verbs. `help` (in the user's language through uiText) empty:
// for test scripts, not listed for a person.
struct DriverCommand {
    const char* name;
    const char* words;
    const char* help;
    // Gets the whole line's words, the command itself at w[0]. out may be null, and then nothing
    // is to be printed.
    void (*run)(const Words& w, std::ostream* out);
};

void closeForm(const Words& w, std::ostream*) {
    // A form given by name need not be the active one, only loaded.
    Form* f = w.size() >= 2 ? formNamed(w[1]) : app().activeForm();
    if (!f) fail(w.size() >= 2 ? uiText("窗体“{}”没有载入", {w[1]}) : uiText("没有显示的窗体"));
    f->unload(vbFormControlMenu);
}

void expect(const Words& w, std::ostream*) {
    need(w, 3, "expect <what> ...");
    // These words are matched before the last branch reads w[1] as a reference. A control that
    // bears one of these names can still be checked as form.control.
    std::string what = automation::asciiLowerCopy(w[1]);
    if (what == "enabled" || what == "disabled") {
        Target t = resolve(w[2], false);
        bool on = t.control->effectivelyEnabled();
        // One test serves both words: for "disabled" the right side is false, so an enabled
        // control fails the line.
        if (on != (what == "enabled")) fail(uiText(on ? "“{}”是启用的" : "“{}”没有启用", {t.control->displayName()}));
    } else if (what == "visible" || what == "hidden") {
        Target t = resolve(w[2], false);
        bool on = t.control->effectivelyVisible();
        if (on != (what == "visible")) fail(uiText(on ? "“{}”看得见" : "“{}”看不见", {t.control->displayName()}));
    } else if (what == "focus") {
        Target t = resolve(w[2], false);
        Control* f = app().focusedControl();
        if (f != t.control)
            fail(f ? uiText("焦点在“{}”上，不在“{}”上", {f->displayName(), t.control->displayName()})
                   : uiText("没有控件有焦点，焦点不在“{}”上", {t.control->displayName()}));
    } else if (what == "form") {
        Form* f = app().activeForm();
        if (!f || !iequals(f->className(), w[2]))
            fail(f ? uiText("现在用的窗体是“{}”（{}），不是“{}”", {f->className(), formWords(*f), w[2]})
                   : uiText("现在没有在用的窗体，不是“{}”", {w[2]}));
    } else if (what == "cell") {
        need(w, 6, "expect cell <grid> <col> <row> <text>");
        auto* g = dynamic_cast<SpreadGrid*>(resolve(w[2], false).control);
        if (!g) fail(uiText("“{}”不是表格", {w[2]}));
        int col = verbNumber(w[3], "列号"), row = verbNumber(w[4], "行号");
        std::string actual = g->getText(col, row);
        // Either the text the grid stores or the text it shows may match; the message quotes the
        // stored one.
        if (actual != w[5] && g->shownCellText(col, row) != w[5])
            fail(uiText("{}是“{}”，不是“{}”", {g->cellInWords(col, row), actual, w[5]}));
    } else if (what == "popup") {
        // The selected row's first shown column, "none", or "closed".
        auto popups = PopupWindow::shownPopups();
        std::string actual = "closed";
        if (!popups.empty()) {
            const auto& v = popups.back()->view();
            // selected counts within the rows on view, so it indexes rows directly, and a negative
            // value means no selection.
            actual = v.selected < 0 ? "none" : v.rows[static_cast<size_t>(v.selected)].front();
        }
        if (actual != w[2]) fail(uiText("列表选中的是“{}”，不是“{}”", {actual, w[2]}));
    } else if (what == "contains") {
        need(w, 4, "expect contains <control> <text>");
        const Target t = resolve(w[2]);
        const std::string actual = readValue(t);
        if (actual.find(w[3]) == std::string::npos)
            fail(uiText("“{}”是“{}”，其中没有“{}”", {t.control ? t.control->displayName() : w[2], actual, w[3]}));
    } else if (what == "clipboard") {
        const std::string actual = clipboard().text();
        if (actual != w[2]) fail(uiText("剪贴板上是“{}”，不是“{}”", {actual, w[2]}));
    } else if (what == "printout-contains") {
        if (app().printouts().empty()) fail(uiText("什么也没有打印"));
        // Only the latest printout is searched, as one text with its page breaks.
        std::string text = app().printouts().back().text();
        if (text.find(w[2]) == std::string::npos) fail(uiText("最后打印的内容中没有“{}”：", {w[2]}) + "\n" + text);
    } else {
        Target t = resolve(w[1]);
        std::string actual = readValue(t);
        // Compares the whole value exactly, case included. w[1] is used as written, since the
        // lower-case copy served only to recognise the words above.
        if (actual != w[2]) fail(uiText("“{}”是“{}”，不是“{}”", {w[1], actual, w[2]}));
    }
}

PopupWindow& shownPopup() {
    auto popups = PopupWindow::shownPopups();
    if (popups.empty()) fail(uiText("没有打开的列表"));
    // The popup shown last, when several are open at once.
    return *popups.back();
}

// The mouse on the open list: rows are counted from the first row shown.
void popupCommand(const Words& w, std::ostream* out) {
    // No list open: the items of the list the focus is on (a combo's), numbered as `pick` takes them.
    if (PopupWindow::shownPopups().empty() && w.size() < 2)
        if (Control* c = app().focusedControl(); c && !c->listItems().empty()) {
            if (out)
                *out << visibleText(c->displayName()) << ".List = " << visibleText(c->readProperty("List")) << "\n";
            return;
        }
    PopupWindow& p = shownPopup();
    // A click that chooses a row may close the list and let go of its window.
    auto keep = p.shared_from_this();
    if (w.size() < 2) {
        if (out) *out << p.describe();
        return;
    }
    std::string what = automation::asciiLowerCopy(w[1]);
    // Checks the row against those on view, 1 to rows.size(), before any mouse message goes out,
    // so a bad number leaves the list untouched.
    auto rowArg = [&] {
        need(w, 3, ("popup " + what + " <row>").c_str());
        int n = verbNumber(w[2], "行号");
        if (n < 1 || n > static_cast<int>(p.view().rows.size())) fail(uiText("列表没有显示第 {} 行", {w[2]}));
        return n;
    };
    auto yArg = [&] {
        need(w, 3, ("popup " + what + " <y>").c_str());
        return verbNumber(w[2], "纵坐标");
    };
    if (what == "click") {
        int y = p.rowMiddle(rowArg());
        p.userMouse(wm::LButtonDown, 20, y);
        // The press alone may have closed the list, and userMouse refuses a list that is not
        // shown.
        if (p.shown()) p.userMouse(wm::LButtonUp, 20, y);
    } else if (what == "dblclick") {
        p.userDblClickRow(rowArg());
    } else if (what == "press") {
        p.userMouse(wm::LButtonDown, 20, yArg());
    } else if (what == "move") {
        // Moves are sent with the left button held, as in a drag, whether or not a press came
        // before.
        p.userMouse(wm::MouseMove, 20, yArg(), vbLeftButton);
    } else if (what == "release") {
        // The position may be left out for a release and is then 0.
        p.userMouse(wm::LButtonUp, 20, w.size() >= 3 ? yArg() : 0);
    } else if (what == "scroll") {
        need(w, 3, "popup scroll <value>");
        p.userScroll(verbNumber(w[2], "滚动位置"));
    } else if (what == "outside") {
        p.userClickOutside();
    } else {
        fail(uiText(
            "“popup”接受“click”、“dblclick <row>”、“press”、“move <y>”、“release”、“scroll <value>”或“outside”"));
    }
}

// help lists the commands in this order and passes over those whose help is null. show and read
// are carried out in run() before this table is consulted, so their rows here serve the listing
// and the recognition of the words.
const DriverCommand kCommands[] = {
    {"show", "", "重新列出整个窗体（或打开的对话框）", [](const Words&, std::ostream* out) { printForm(out); }},
    {"q", "", "关闭窗体，如同它的关闭按钮", closeForm},
    {"close", "[<FormClass>]", "同 q；close <FormClass>: 关闭那个窗体", closeForm},
    {"type", "<text>...", "在有焦点的控件中输入文字（词之间的空格照样输入：type 2024-01-31 23:59:59）",
     [](const Words& w, std::ostream*) {
         need(w, 2, "type <text>...");
         // The words as a person types them, a blank between each two.
         std::string text = w[1];
         // The words come from the tokenizer, so several blanks in a row shrink to one unless the
         // text is quoted.
         for (size_t i = 2; i < w.size(); ++i) text += " " + w[i];
         LineTyping::typing(1, w.size());
         for (const auto& k : strokesForText(text)) app().pressKey(k);
     }},
    {"key", "<keys>", "按键: {ENTER} {TAB} {ESC} {F2} {DEL} +{TAB}",
     [](const Words& w, std::ostream*) {
         need(w, 2, "key <keys>");
         // Each word is parsed and pressed by itself; unlike in type, the blanks between words
         // send nothing.
         for (size_t i = 1; i < w.size(); ++i) {
             LineTyping::typing(i, i + 1);
             for (const auto& k : parseSendKeys(w[i])) app().pressKey(k);
         }
     }},
    {"clipboard", "<text>", "把文字放到剪贴板上，如同别的程序复制了它（key ^v 把它粘贴到有焦点的框里）",
     [](const Words& w, std::ostream*) {
         need(w, 2, "clipboard <text>");
         clipboard().setText(w[1]);
     }},
    {"read", "<name>[.<Property>] | <grid> <a> <b>", "列出一个控件的值（或它的一个属性、一个单元格）", readCommand},
    {"expect", "<what> ...", nullptr, expect},
    {"open", "<FormClass>", nullptr,
     [](const Words& w, std::ostream*) {
         need(w, 2, "open <FormClass>");
         // Only the forms made to be opened by name; the program's windows
         // open through their functions, which check the clerk's right.
         const auto names = app().formClassNames();
         // The name is checked before createForm is called, so an unlisted one is refused without
         // creating a form.
         if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return iequals(n, w[1]); }))
             fail(uiText("没有可以用“open”打开的窗体“{}”：窗体从它的功能打开（菜单或“run”）。", {w[1]}));
         app().createForm(w[1])->show(vbModeless);
     }},
    {"wait", "<ms>", nullptr,
     [](const Words& w, std::ostream*) {
         need(w, 2, "wait <milliseconds>");
         app().letTimersRun(verbNumber(w[1], "毫秒数"));
     }},
    {"doevents", "", nullptr, [](const Words&, std::ostream*) { app().doEvents(); }},
    {"popup", "[click|dblclick <row>|press|move <y>|release|scroll <value>|outside]",
     "列出打开的列表，或在它上面用鼠标（行从显示的第一行数起；y 以像素计）",
     [](const Words& w, std::ostream* out) { app().userAction([&] { popupCommand(w, out); }); }},
};

// Gives nullptr for an unknown name, on which run() turns to the controls' verbs. A driver command
// therefore hides a control verb of the same name.
const DriverCommand* driverCommand(const std::string& name) {
    for (const auto& c : kCommands)
        if (iequals(c.name, name)) return &c;
    return nullptr;
}

std::string usageOf(const Control& c, const std::vector<const ScriptVerb*>& rows) {
    std::string usage;
    // The first row opens the quotation, each further one closes it and opens the next, and the
    // return closes the last. The rows must not be empty, which runVerb makes sure of.
    for (const ScriptVerb* r : rows)
        usage +=
            (usage.empty() ? "“" : "”或“") + r->verb + " " + c.displayName() + (r->words.empty() ? "" : " " + r->words);
    return usage + "”";
}

std::string verbNames(const Control& c) {
    std::vector<std::string> names;
    // A verb can have several rows that differ in their arguments; it is named once, at its first
    // place.
    for (const ScriptVerb* r : c.scriptVerbs().offered(c))
        if (std::find(names.begin(), names.end(), r->verb) == names.end()) names.push_back(r->verb);
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
    return list;
}

// Labels and frames take clicks too, but a person need not be told.
bool takesMoreThanClicks(const Control& c) {
    for (const ScriptVerb* r : c.scriptVerbs().offered(c))
        if (!iequals(r->verb, "click") && !iequals(r->verb, "dblclick")) return true;
    return false;
}

// A command on a control: the verb of the control's class that takes the words.
void runVerb(const Words& w) {
    if (w.size() < 2) {
        // Runs nothing: the search through the active form only finds a control that offers the
        // verb, so the message can show how to write it. Without a match the word is reported as
        // unknown.
        if (Form* f = app().activeForm())
            for (Control* c : f->tabOrder())
                for (const ScriptVerb* r : c->scriptVerbs().offered(*c))
                    if (iequals(r->verb, w[0]))
                        fail(uiText("“{}”要一个控件名: “{}”", {w[0], w[0] + " <name> " + r->words}));
        fail(uiText("没有命令“{}”（help 列出命令）", {w[0]}));
    }
    // The control is checked before the verb, so a hidden or disabled one is reported as such even
    // if the verb is wrong too.
    Control& c = usable(w[1]);
    // The arguments start after the verb and the control; with just two words there are none.
    VerbArgs args(w.data() + 2, w.size() - 2);
    const ScriptVerbs& verbs = c.scriptVerbs();
    // The row is chosen by verb and arguments together, so the same verb may lead to different
    // actions.
    if (const ScriptVerb* row = verbs.find(c, w[0], args)) return row->run(c, args);
    std::vector<const ScriptVerb*> same;
    for (const ScriptVerb* r : verbs.offered(c))
        if (iequals(r->verb, w[0])) same.push_back(r);
    // The verb exists but these arguments fit none of its rows, so its forms are shown instead of
    // the list of verbs.
    if (!same.empty()) fail(uiText("用法: {}", {usageOf(c, same)}));
    fail(uiText("“{}”（{}）不接受“{}”；它接受: “{}”", {c.displayName(), c.fieldName(), w[0], verbNames(c)}));
}

}  // namespace

void ScriptInterpreter::run(const std::string& line) {
    Words w = tokenize(line);
    // A blank line or one with only a comment does nothing and does not fail.
    if (w.empty()) return;
    const LineTyping typing(line);
    std::string cmd = automation::asciiLowerCopy(w[0]);
    DialogRecord* dialog = app().openDialog();

    // Commands that work while a dialog is open.
    if (cmd == "answer") {
        need(w, 2, "answer <button | text | row...>");
        if (!dialog) fail(uiText("没有打开的对话框可以用 {} 回答", {w[1]}));
        // The first word decides the button and the text; further words can only add rows.
        DialogAnswer a = answerFor(*dialog, w[1]);
        // A multi-select picker takes several rows: "answer 2 4 5".
        for (size_t i = 2; i < w.size(); ++i) {
            // Every word is checked before the answer is given, so a bad row among "2 4 5" leaves
            // the dialog open and unanswered.
            if (dialog->request.kind != DialogKind::Picker || !dialog->request.multiSelect)
                fail(uiText("只有可以多选的列表才接受多个回答"));
            DialogAnswer more = answerFor(*dialog, w[i]);
            // A word that names the Cancel button gives no pick and is refused here, though it is
            // valid as the first word.
            if (more.picks.empty()) fail(uiText("列表里没有“{}”这一行", {w[i]}));
            a.picks.push_back(more.picks.front());
        }
        app().answerOpenDialog(a);
        return;
    }
    if (cmd == "help") {
        if (out_) *out_ << help(w.size() >= 2 ? w[1] : std::string());
        return;
    }
    if (cmd == "show") {
        printForm(out_);
        return;
    }
    if (cmd == "read") {
        // A property no read can take (one that needs an argument) refuses
        // the line, as a verb's failure does: the run goes on.
        try {
            readCommand(w, out_);
        } catch (const automation::AutomationError& e) {
            failRaised(e);
        }
        return;
    }
    // Only the expectations about a dialog are met here. The others go on to the test below and
    // are refused while a dialog is open.
    if (cmd == "expect" && w.size() >= 2) {
        std::string what = automation::asciiLowerCopy(w[1]);
        if (what == "dialog" || what == "dialog-contains" || what == "title") {
            need(w, 3, "expect dialog <text>");
            if (!dialog) fail(uiText("没有打开的对话框，脚本要的是“{}”", {w[2]}));
            const std::string& actual = what == "title" ? dialog->request.title : dialog->request.text;
            bool ok = what == "dialog-contains" ? actual.find(w[2]) != std::string::npos : actual == w[2];
            if (!ok) fail(uiText("对话框显示的是“{}”，脚本要的是“{}”", {actual, w[2]}));
            return;
        }
    }
    // From here on no dialog is open. A line that meets an unexpected one fails, and the message
    // quotes both the dialog and the line.
    if (dialog)
        fail(dialog->request.title.empty()
                 ? uiText("还有对话框要回答：“{}”，脚本却要“{}”", {dialog->request.text, line})
                 : uiText("还有对话框要回答：“{}”（“{}”），脚本却要“{}”",
                          {dialog->request.text, dialog->request.title, line}));

    try {
        // Driver commands come first, control verbs second. A ScriptFailure passes through as it
        // is; only automation errors need rewording.
        app().userAction([&] {
            if (const DriverCommand* c = driverCommand(cmd)) c->run(w, out_);
            else runVerb(w);
        });
    } catch (const automation::AutomationError& e) {
        failRaised(e);
    }
}

namespace {

// The one control `ref` names, or nullptr.
Control* oneControl(const std::string& ref) {
    // Here a failed lookup is an ordinary answer, not an error to show, so the exception ends in
    // this function.
    try {
        return resolve(ref).control;
    } catch (const ScriptFailure&) {
        return nullptr;
    }
}

}  // namespace

std::vector<Control*> controlsNamedBy(const std::string& ref) {
    // A complete reference gives exactly one control, with or without a property after it.
    if (Control* c = oneControl(ref)) return {c};
    // Not one control: the elements of the array it names, if any.
    const std::vector<std::string> parts = referenceParts(ref);
    size_t k = 0;
    // k moves on only when the first part really is a form, so parts[k] is the control's name in
    // both cases.
    Form* form = parts.size() > 1 && formNamed(parts[0]) ? formNamed(parts[k++]) : app().activeForm();
    std::vector<Control*> named;
    if (!form || k >= parts.size()) return named;
    // Drops any index: if "ctl(9)" has no such element, all elements of ctl are returned. Without
    // a parenthesis find gives npos and the whole part is kept.
    const std::string name = parts[k].substr(0, parts[k].find('('));
    for (const auto& c : form->controls())
        if (iequals(c->name(), name)) named.push_back(c.get());
    return named;
}

bool namesCommand(const std::string& word) {
    // answer and help are tested by name because run() handles them without a row in kCommands.
    if (driverCommand(word) || iequals(word, "answer") || iequals(word, "help")) return true;
    // Looks through all the controls of the active form, usable or not, so the answer changes with
    // the form that is active.
    if (Form* f = app().activeForm())
        for (const auto& c : f->controls())
            for (const ScriptVerb* r : c->scriptVerbs().offered(*c))
                if (iequals(r->verb, word)) return true;
    return false;
}

std::string ScriptInterpreter::help(const std::string& name) {
    // Two columns that fit 80: the command, then what it does, wrapped.
    constexpr size_t Left = 24, Right = 53;
    std::ostringstream out;
    // Two blanks, 24 columns of command and one blank put the text at column 27, and 27 + 53 = 80.
    auto row = [&out](const std::string& command, const std::string& what) {
        out << "  " << command;
        // Measured in columns, since names and captions may hold wide characters that take more
        // bytes than columns.
        const size_t commandWidth = static_cast<size_t>(displayWidth(command));
        bool first = true;
        for (std::string rest = what; !rest.empty();) {
            // As much as fits, broken at a blank where the text has blanks.
            std::string piece = clipToWidth(rest, static_cast<int>(Right));
            // Makes sure each pass takes something from rest, without which the loop would not
            // end.
            if (piece.empty()) piece = rest.substr(0, 1);
            // A cut inside a word moves back to the last blank. Text without blanks, such as
            // Chinese, keeps the cut where it is, and a blank at position 0 is ignored so the
            // piece is never empty.
            if (piece.size() < rest.size() && rest[piece.size()] != ' ')
                if (size_t blank = piece.rfind(' '); blank != std::string::npos && blank > 0) piece.resize(blank);
            // A command of 24 columns or more leaves no gap for the text, which then starts on the
            // next line at the same column as the wrapped ones.
            if (first && commandWidth < Left) out << std::string(Left - commandWidth, ' ') << " ";
            else out << "\n" << std::string(Left + 3, ' ');
            out << piece;
            first = false;
            // Blanks at the break are skipped, so a continued line does not begin with one.
            const size_t next = rest.find_first_not_of(' ', piece.size());
            rest = next == std::string::npos ? std::string() : rest.substr(next);
        }
        out << "\n";
    };
    if (!name.empty()) {
        // Uses resolve and not usable, so help can also be asked about a control that is hidden or
        // disabled.
        Control& c = *resolve(name, false).control;
        out << visibleText(c.displayName()) << " [" << c.className() << "]:\n";
        for (const ScriptVerb* r : c.scriptVerbs().offered(c))
            row(r->verb + " " + c.displayName() + (r->words.empty() ? "" : " " + r->words), uiText(r->help));
        return out.str();
    }
    out << uiText("命令:") << "\n";
    // words may be an empty string, and then no blank is added after the name.
    for (const auto& c : kCommands)
        if (c.help) row(std::string(c.name) + (*c.words ? std::string(" ") + c.words : ""), uiText(c.help));
    row("answer <button | text>", uiText("回答打开的消息框或对话框"));
    row("help [<name>]", uiText("这个列表；help <name>: 一个控件接受什么命令"));
    if (Form* f = app().activeForm()) {
        out << uiText("“{}”的控件和它们的命令（写作: click cmdOK）:", {visibleText(f->caption())}) << "\n";
        // Hidden controls are left out, while disabled ones are listed with a mark. A control that
        // cannot take the focus appears only if it offers more than clicks.
        for (Control* c : f->tabOrder())
            if (c->effectivelyVisible() && (c->canTakeFocus() || takesMoreThanClicks(*c)))
                row(c->displayName() + (c->effectivelyEnabled() ? "" : " " + uiText("（不可用）")), verbNames(*c));
        out << uiText("q 关闭窗体。") << "\n";
    }
    return out.str();
}

}  // namespace ui
