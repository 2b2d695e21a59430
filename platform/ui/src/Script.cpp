#include "ui/Script.h"

#include "automation/CaseInsensitive.h"
#include "automation/Convert.h"
#include "ui/Application.h"
#include "ui/ComboBox.h"
#include "ui/DataNavigator.h"
#include "ui/InputTool.h"
#include "ui/LedgerGrid.h"
#include "ui/ListBox.h"
#include "ui/ListView.h"
#include "ui/SSTab.h"
#include "ui/SpreadGrid.h"
#include "ui/TabStrip.h"
#include "ui/Terminal.h"
#include "ui/Toolbar.h"
#include "ui/TreeView.h"

namespace ui {

using automation::iequals;

namespace {

[[noreturn]] void fail(const std::string& why) { throw ScriptFailure(why); }

int number(const std::string& s, const char* what) {
    auto n = automation::parseNumber(s);
    if (!n) fail(std::string(what) + " must be a number, not \"" + s + "\"");
    return static_cast<int>(*n);
}

struct Target {
    Form* form = nullptr;
    Control* control = nullptr;
    std::string property;
};

Form* formNamed(const std::string& name) {
    for (auto& f : app().forms())
        if (iequals(f->className(), name)) return f.get();
    return nullptr;
}

// "ctl", "ctl(3)", "frm.ctl", "ctl.Prop", "frm.ctl(3).Prop".
Target resolve(const std::string& ref, bool wantProperty = true) {
    std::vector<std::string> parts;
    size_t a = 0;
    int depth = 0;
    for (size_t i = 0; i <= ref.size(); ++i) {
        if (i < ref.size() && ref[i] == '(') ++depth;
        if (i < ref.size() && ref[i] == ')') --depth;
        if (i == ref.size() || (ref[i] == '.' && depth == 0)) {
            parts.push_back(ref.substr(a, i - a));
            a = i + 1;
        }
    }
    Target t;
    size_t k = 0;
    if (parts.size() > 1 && formNamed(parts[0])) t.form = formNamed(parts[k++]);
    else t.form = app().activeForm();
    if (!t.form) fail("no form is shown");
    if (k >= parts.size()) fail("no control named in \"" + ref + "\"");
    std::string name = parts[k++];
    int index = -1;
    if (auto p = name.find('('); p != std::string::npos) {
        if (name.back() != ')') fail("bad control name \"" + name + "\"");
        index = number(name.substr(p + 1, name.size() - p - 2), "an index");
        name = name.substr(0, p);
    }
    t.control = t.form->findControl(name, index);
    if (!t.control) {
        if (!t.form->hasControlNamed(name)) fail(t.form->className() + " has no control " + name);
        fail(t.form->className() + " has no control " + name + (index >= 0 ? "(" + std::to_string(index) + ")" : " without an index"));
    }
    if (k < parts.size()) {
        if (!wantProperty) fail("\"" + ref + "\" names a property, a control is wanted");
        t.property = parts[k++];
    }
    if (k < parts.size()) fail("bad reference \"" + ref + "\"");
    return t;
}

// The user can only reach controls of the active form that are shown and enabled.
Control& usable(const std::string& ref) {
    Target t = resolve(ref, false);
    if (t.form != app().activeForm())
        fail(t.control->displayName() + " is on " + t.form->className() + ", but the active form is " +
             (app().activeForm() ? app().activeForm()->className() : std::string("none")));
    if (!t.control->effectivelyVisible()) fail(t.control->displayName() + " is hidden");
    if (!t.control->effectivelyEnabled()) fail(t.control->displayName() + " is disabled");
    return *t.control;
}

template <class T>
T& as(Control& c, const char* what) {
    auto* t = dynamic_cast<T*>(&c);
    if (!t) fail(c.displayName() + " is a " + c.className() + ", not " + what);
    return *t;
}

std::string readValue(const Target& t) {
    if (t.property.empty()) return t.control->valueText();
    return t.control->get(t.property).toString();
}

void need(const std::vector<std::string>& w, size_t n, const char* usage) {
    if (w.size() < n) fail(std::string("usage: ") + usage);
}

DialogAnswer answerFor(const DialogRecord& d, const std::string& word) {
    DialogAnswer a;
    const DialogRequest& r = d.request;
    if (r.kind == DialogKind::MessageBox) {
        for (const auto& [name, code] : messageBoxButtons(r.style))
            if (iequals(name, word)) {
                a.button = code;
                return a;
            }
        std::string offered;
        for (const auto& [name, code] : messageBoxButtons(r.style)) offered += " " + name;
        fail("the message box \"" + r.text + "\" has no button " + word + " (it offers" + offered + ")");
    }
    if (iequals(word, "Cancel")) {
        a.button = vbCancel;
        return a;
    }
    if (r.kind == DialogKind::Picker) {
        auto n = automation::parseNumber(word);
        int pick = -1;
        for (size_t i = 0; i < r.choices.size(); ++i)
            if (r.choices[i] == word) pick = static_cast<int>(i);
        if (pick < 0 && n && *n >= 1 && *n <= static_cast<double>(r.choices.size())) pick = static_cast<int>(*n) - 1;
        if (pick < 0 && !r.choices.empty()) fail("the picker has no row \"" + word + "\"");
        if (pick >= 0) a.picks.push_back(pick);
        a.text = pick >= 0 ? r.choices[static_cast<size_t>(pick)] : word;
        return a;
    }
    a.button = vbOK;
    a.text = iequals(word, "OK") ? r.defaultText : word;
    return a;
}

void printForm(std::ostream* out) {
    if (!out) return;
    if (DialogRecord* d = app().openDialog()) *out << describeDialog(d->request);
    else if (Form* f = app().activeForm()) *out << describeForm(*f);
    else *out << "(no form is shown)\n";
}

}  // namespace

std::vector<std::string> ScriptInterpreter::tokenize(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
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
            if (!closed) fail("unclosed quote");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        out.push_back(word);
    }
    return out;
}

void ScriptInterpreter::run(const std::string& line) {
    std::vector<std::string> w = tokenize(line);
    if (w.empty()) return;
    std::string cmd = automation::asciiLowerCopy(w[0]);
    DialogRecord* dialog = app().openDialog();

    // Commands that work while a dialog is open.
    if (cmd == "answer") {
        need(w, 2, "answer <button | text | row>");
        if (!dialog) fail("no dialog is open to answer with " + w[1]);
        app().answerOpenDialog(answerFor(*dialog, w[1]));
        return;
    }
    if (cmd == "help") {
        if (out_) *out_ << help();
        return;
    }
    if (cmd == "show") {
        printForm(out_);
        return;
    }
    if (cmd == "expect" && w.size() >= 2) {
        std::string what = automation::asciiLowerCopy(w[1]);
        if (what == "dialog" || what == "dialog-contains" || what == "title") {
            need(w, 3, "expect dialog <text>");
            if (!dialog) fail("no dialog is open; expected one showing \"" + w[2] + "\"");
            const std::string& actual = what == "title" ? dialog->request.title : dialog->request.text;
            bool ok = what == "dialog-contains" ? actual.find(w[2]) != std::string::npos : actual == w[2];
            if (!ok) fail("the dialog shows \"" + actual + "\", expected \"" + w[2] + "\"");
            return;
        }
    }
    if (dialog)
        fail("unexpected dialog" + (dialog->request.title.empty() ? std::string() : " (" + dialog->request.title + ")") +
             ": \"" + dialog->request.text + "\" while the script wants: " + line);

    try {
        if (cmd == "set") {
            need(w, 3, "set <control> <value>");
            usable(w[1]).userSetValue(w[2]);
        } else if (cmd == "type") {
            need(w, 2, "type <text>");
            for (const auto& k : strokesForText(w[1])) app().pressKey(k);
        } else if (cmd == "key") {
            need(w, 2, "key <keys>");
            for (size_t i = 1; i < w.size(); ++i)
                for (const auto& k : parseSendKeys(w[i])) app().pressKey(k);
        } else if (cmd == "click") {
            need(w, 2, "click <control> [tool | button | col row]");
            Control& c = usable(w[1]);
            if (auto* tb = dynamic_cast<Toolbar*>(&c)) {
                need(w, 3, "click <toolbar> <tool>");
                tb->userClickTool(w[2]);
            } else if (auto* g = dynamic_cast<SpreadGrid*>(&c); g && w.size() >= 4) {
                g->userClickCell(number(w[2], "the column"), number(w[3], "the row"));
            } else if (auto* it = dynamic_cast<InputTool*>(&c); it && w.size() >= 3 && iequals(w[2], "button")) {
                it->userClickButton();
            } else if (auto* n = dynamic_cast<DataNavigator*>(&c); n && w.size() >= 3) {
                n->userSetValue(w[2]);
            } else {
                c.userClick();
            }
        } else if (cmd == "dblclick") {
            need(w, 2, "dblclick <control> [row | col row]");
            Control& c = usable(w[1]);
            if (auto* g = dynamic_cast<SpreadGrid*>(&c); g && w.size() >= 4)
                g->userDblClickCell(number(w[2], "the column"), number(w[3], "the row"));
            else if (auto* l = dynamic_cast<LedgerGrid*>(&c); l && w.size() >= 3)
                l->userDblClickRow(number(w[2], "the row"));
            else if (auto* lv = dynamic_cast<ListView*>(&c); lv && w.size() >= 3)
                lv->userDblClickItem(w[2]);
            else
                c.userDblClick();
        } else if (cmd == "focus") {
            need(w, 2, "focus <control>");
            Control& c = usable(w[1]);
            if (!c.canTakeFocus()) fail(c.displayName() + " cannot take the focus");
            c.setFocus();
        } else if (cmd == "pick") {
            need(w, 3, "pick <control> <item>");
            Control& c = usable(w[1]);
            if (auto* lv = dynamic_cast<ListView*>(&c)) lv->userPick(w[2]);
            else if (auto* tv = dynamic_cast<TreeView*>(&c)) tv->userPick(w[2]);
            else if (auto* lg = dynamic_cast<LedgerGrid*>(&c)) {
                for (size_t i = 2; i < w.size(); ++i) lg->userPickRow(number(w[i], "the row"), i > 2);
            } else if (auto* tb = dynamic_cast<Toolbar*>(&c)) tb->userClickTool(w[2]);
            else c.userSetValue(w[2]);
        } else if (cmd == "check") {
            need(w, 3, "check <control> <item> | check <grid> <col> <row>");
            Control& c = usable(w[1]);
            if (auto* lv = dynamic_cast<ListView*>(&c)) lv->userCheck(w[2]);
            else if (auto* lb = dynamic_cast<ListBox*>(&c)) lb->userCheck(number(w[2], "the item"));
            else if (auto* g = dynamic_cast<SpreadGrid*>(&c)) {
                need(w, 4, "check <grid> <col> <row>");
                g->userCheckCell(number(w[2], "the column"), number(w[3], "the row"));
            } else fail(c.displayName() + " has no check boxes");
        } else if (cmd == "sort") {
            need(w, 3, "sort <control> <column>");
            Control& c = usable(w[1]);
            if (auto* lv = dynamic_cast<ListView*>(&c)) lv->userClickColumn(number(w[2], "the column"));
            else as<LedgerGrid>(c, "a list view or ledger grid").userSort(number(w[2], "the column"));
        } else if (cmd == "cell") {
            need(w, 4, "cell <grid> <col> <row>");
            as<SpreadGrid>(usable(w[1]), "a spreadsheet grid").userClickCell(number(w[2], "the column"), number(w[3], "the row"));
        } else if (cmd == "edit") {
            need(w, 5, "edit <grid> <col> <row> <text>");
            as<SpreadGrid>(usable(w[1]), "a spreadsheet grid").userEditCell(number(w[2], "the column"), number(w[3], "the row"), w[4]);
        } else if (cmd == "tab") {
            need(w, 3, "tab <control> <page>");
            Control& c = usable(w[1]);
            if (auto* t = dynamic_cast<SSTab*>(&c)) t->userSetValue(w[2]);
            else as<TabStrip>(c, "a tab control").userSetValue(w[2]);
        } else if (cmd == "expand" || cmd == "collapse") {
            need(w, 3, "expand <tree> <node>");
            as<TreeView>(usable(w[1]), "a tree view").userExpand(w[2], cmd == "expand");
        } else if (cmd == "nav") {
            need(w, 3, "nav <navigator> first|previous|next|last");
            as<DataNavigator>(usable(w[1]), "a data navigator").userSetValue(w[2]);
        } else if (cmd == "expect") {
            need(w, 3, "expect <what> ...");
            std::string what = automation::asciiLowerCopy(w[1]);
            if (what == "enabled" || what == "disabled") {
                Target t = resolve(w[2], false);
                bool on = t.control->effectivelyEnabled();
                if (on != (what == "enabled")) fail(t.control->displayName() + " is " + (on ? "enabled" : "disabled"));
            } else if (what == "visible" || what == "hidden") {
                Target t = resolve(w[2], false);
                bool on = t.control->effectivelyVisible();
                if (on != (what == "visible")) fail(t.control->displayName() + " is " + (on ? "visible" : "hidden"));
            } else if (what == "focus") {
                Target t = resolve(w[2], false);
                Control* f = app().focusedControl();
                if (f != t.control) fail("the focus is on " + (f ? f->displayName() : std::string("no control")) + ", not " + t.control->displayName());
            } else if (what == "form") {
                Form* f = app().activeForm();
                if (!f || !iequals(f->className(), w[2]))
                    fail("the active form is " + (f ? f->className() : std::string("none")) + ", not " + w[2]);
            } else if (what == "cell") {
                need(w, 6, "expect cell <grid> <col> <row> <text>");
                auto& g = as<SpreadGrid>(*resolve(w[2], false).control, "a spreadsheet grid");
                std::string actual = g.getText(number(w[3], "the column"), number(w[4], "the row"));
                if (actual != w[5]) fail("cell (" + w[3] + ", " + w[4] + ") of " + g.displayName() + " holds \"" + actual + "\", expected \"" + w[5] + "\"");
            } else if (what == "printout-contains") {
                if (app().printouts().empty()) fail("nothing was printed");
                std::string text = app().printouts().back().text();
                if (text.find(w[2]) == std::string::npos) fail("the last printout does not contain \"" + w[2] + "\":\n" + text);
            } else {
                Target t = resolve(w[1]);
                std::string actual = readValue(t);
                if (actual != w[2])
                    fail(w[1] + " is \"" + actual + "\", expected \"" + w[2] + "\"");
            }
        } else if (cmd == "read") {
            need(w, 2, "read <control>[.<property>]");
            Target t = resolve(w[1]);
            if (out_) *out_ << w[1] << " = " << readValue(t) << "\n";
        } else if (cmd == "close") {
            Form* f = w.size() >= 2 ? formNamed(w[1]) : app().activeForm();
            if (!f) fail(w.size() >= 2 ? "no form " + w[1] + " is loaded" : "no form is shown");
            f->unload(vbFormControlMenu);
        } else if (cmd == "open") {
            need(w, 2, "open <FormClass>");
            app().createForm(w[1])->show(vbModeless);
        } else if (cmd == "wait") {
            need(w, 2, "wait <milliseconds>");
            app().advanceClock(number(w[1], "the time"));
        } else if (cmd == "doevents") {
            app().doEvents();
        } else {
            fail("unknown command \"" + w[0] + "\" (help lists the commands)");
        }
    } catch (const automation::AutomationError& e) {
        fail("run-time error " + std::to_string(e.number()) + ": " + e.description());
    }
}

std::string ScriptInterpreter::help() {
    return "set <ctl> <value> | type <text> | key <keys> | click <ctl> [tool|button|col row]\n"
           "dblclick <ctl> [row|col row] | focus <ctl> | pick <ctl> <item> | check <ctl> <item>\n"
           "sort <ctl> <column> | cell <grid> <col> <row> | edit <grid> <col> <row> <text>\n"
           "tab <ctl> <page> | expand|collapse <tree> <node> | nav <navigator> first|previous|next|last\n"
           "answer <button|text|row> | expect dialog|dialog-contains|title <text>\n"
           "expect <ctl>[.Prop] <value> | expect enabled|disabled|visible|hidden|focus <ctl>\n"
           "expect form <FormClass> | expect cell <grid> <col> <row> <text> | expect printout-contains <text>\n"
           "read <ctl>[.Prop] | close [<FormClass>] | open <FormClass> | wait <ms> | doevents | show | help\n";
}

}  // namespace ui
