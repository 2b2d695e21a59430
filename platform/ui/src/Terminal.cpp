/*
 * Lets a person or a script work the application's forms over a text stream. runTerminal()
 * installs a driver and calls its step() until no form is shown; each step either answers the open
 * dialog or runs one command through the interpreter. After a command the driver takes a new
 * FormPicture of the active form and prints only what differs from the one it kept. Forms and
 * dialogs that open meanwhile print themselves and raise prints_, by which step() knows that the
 * person has already seen something.
 */
#include "ui/Terminal.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "automation/CaseInsensitive.h"
#include "automation/Convert.h"
#include "automation/StopRequest.h"
#include "ui/Application.h"
#include "ui/ButtonCaptions.h"
#include "ui/LedgerGrid.h"
#include "ui/ListView.h"
#include "ui/PopupWindow.h"
#include "ui/Printing.h"
#include "ui/SpreadGrid.h"
#include "ui/Texts.h"
#include "ui/ToldMessages.h"
#include "ui/TreeView.h"
#include "ui/TypedWork.h"
#include "ui/VisibleText.h"

namespace ui {

namespace {

// Twips of one display column of the forms' 9-point font (an ASCII
// character; a Chinese one takes two).
constexpr int TwipsPerColumn = 90;

// Rounds up, so a partly filled column still counts, and never goes below 1: 90 twips give 1
// column, 100 give 2, and 0 gives 1.
int columnsOfTwips(int twips) { return std::max(1, (twips + TwipsPerColumn - 1) / TwipsPerColumn); }

// The display widths of the columns a grid shows (hidden ones left out, as
// in its table()).
std::vector<int> shownWidths(const SpreadGrid& g) {
    std::vector<int> widths;
    // Entry n of the result has to match cell n of each row of table(); skipping a column in only
    // one of the two would clip every later cell to the wrong width.
    for (int c = 1; c <= g.maxCols(); ++c)
        if (!g.colHidden(c)) widths.push_back(std::max(1, static_cast<int>(std::ceil(g.colWidth(c)))));
    return widths;
}

std::vector<int> shownWidths(const LedgerGrid& g) {
    std::vector<int> widths;
    for (int c = 1; c <= g.cols(); ++c)
        if (!g.colHidden(c)) widths.push_back(columnsOfTwips(g.colWidth(c)));
    return widths;
}

std::vector<int> shownWidths(const ListView& l) {
    std::vector<int> widths;
    for (int c = 1; c <= l.columnCount(); ++c) widths.push_back(columnsOfTwips(l.column(Variant(c)).getWidth()));
    return widths;
}

// Each cell cut to its column's width: a person sees what the grid shows,
// not texts that run on (a combo text padded with blanks and a hidden id).
std::vector<std::string> tableLines(const std::vector<std::vector<std::string>>& rows, int headerRows, size_t maxRows,
                                    const std::vector<int>& widths) {
    // maxRows counts the header rows too: of 30 rows with a limit of 12, the first 12 are kept and
    // "... 18 more rows" follows.
    std::vector<std::vector<std::string>> shown(rows.begin(), rows.begin() + std::min(rows.size(), maxRows));
    for (auto& row : shown)
        for (size_t c = 0; c < row.size(); ++c) {
            // Made visible before it is cut, so that the width is measured on the text as printed.
            // Cells past the end of widths stay whole.
            row[c] = visibleText(row[c]);
            if (c < widths.size()) row[c] = clipToWidth(row[c], widths[c]);
        }
    std::vector<std::string> lines;
    for (const auto& page : renderTable(shown, headerRows, 1 << 20))
        for (const auto& l : page) lines.push_back("      | " + l);
    if (rows.size() > maxRows) lines.push_back("      | ... " + std::to_string(rows.size() - maxRows) + " more rows");
    return lines;
}

// A list's items, numbered from 0 as `pick` takes them; the chosen one marked.
std::vector<std::string> itemLines(const std::vector<std::string>& items, const std::string& chosen,
                                   const std::string& name) {
    constexpr size_t kShown = 12;
    std::vector<std::string> lines;
    // The chosen item is found by comparing texts, so items with equal texts are all marked.
    for (size_t i = 0; i < items.size() && i < kShown; ++i)
        lines.push_back("      " + std::string(items[i] == chosen ? "* " : "  ") + std::to_string(i) + ") " +
                        visibleText(items[i]));
    if (items.size() > kShown)
        lines.push_back("        " + uiText("……还有 {} 项（“read {}.List”列出全部）",
                                            {std::to_string(items.size() - kShown), name}));
    return lines;
}

// Picks the lines under a control by its kind. Grids and list views are drawn as tables of at most
// 12 rows; after them, whatever has list items is drawn as a list, and a tree view comes last. Any
// other control gives no lines.
std::vector<std::string> bodyOf(Control& c) {
    if (auto* g = dynamic_cast<SpreadGrid*>(&c)) return tableLines(g->table(), g->colHeaderRows(), 12, shownWidths(*g));
    if (auto* l = dynamic_cast<LedgerGrid*>(&c)) return tableLines(l->table(), l->fixedRows(), 12, shownWidths(*l));
    if (auto* lv = dynamic_cast<ListView*>(&c)) return tableLines(lv->table(), 1, 12, shownWidths(*lv));
    if (const auto items = c.listItems(); !items.empty()) return itemLines(items, c.valueText(), c.displayName());
    std::vector<std::string> lines;
    if (auto* tv = dynamic_cast<TreeView*>(&c))
        for (const auto& line : tv->lines()) lines.push_back("      | " + visibleText(line));
    return lines;
}

// Several lines of a dialog's text under one heading: the first after the
// heading, the others indented.
std::string indented(const std::string& text, const char* indent) {
    std::string shown = visibleText(text, LineBreaks::Keep);
    std::string out;
    for (char ch : shown) {
        out += ch;
        if (ch == '\n') out += indent;
    }
    return out;
}

// What a command met, on a line of its own under "!!", its further lines indented.
void sayRefused(std::ostream& out, const std::string& text) {
    // The message is noted as told in its plain form, and the indented form is only for the
    // screen.
    noteToldMessage(MessageRoad::Terminal, text);
    out << "!! " << indented(text, "   ") << "\n";
}

std::string dialogHeading(const DialogRequest& r) {
    // Indexed by the value of DialogKind, so the order here must follow the enum's.
    static const char* kinds[] = {"message box", "input box", "open file", "save file", "picker"};
    std::ostringstream out;
    out << "** " << kinds[static_cast<int>(r.kind)] << (r.title.empty() ? "" : " \"" + visibleText(r.title) + "\"")
        << ": " << indented(r.text, "   ") << "\n";
    if (!r.detail.empty()) {
        std::istringstream lines(r.detail);
        for (std::string line; std::getline(lines, line);) {
            // std::getline drops the line feed alone; a carriage return before it would otherwise
            // be printed.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out << "   | " << visibleText(line) << "\n";
        }
    }
    return out.str();
}

// The dialog as a person at the terminal answers it: buttons numbered.
std::string dialogForAPerson(const DialogRequest& r) {
    std::ostringstream out;
    out << dialogHeading(r);
    // Some message boxes have no answer for being closed. For those the prompt leaves out q, which
    // answerDialog() would turn down.
    const bool closable = r.kind != DialogKind::MessageBox || messageBoxClosedAnswer(r.style).has_value();
    if (r.kind == DialogKind::MessageBox) {
        auto buttons = messageBoxButtons(r.style);
        out << "  ";
        // Numbered from 1 in the order of messageBoxButtons(); personsAnswer() looks up the number
        // in the same list.
        for (size_t i = 0; i < buttons.size(); ++i)
            out << "  " << i + 1 << ") " << buttonText(buttons[i].second, app().language());
        out << "\n   " << uiText(closable ? "输入按钮的序号或名称；q 关闭对话框。" : "输入按钮的序号或名称。") << "\n";
    } else if (r.kind == DialogKind::Picker) {
        for (size_t i = 0; i < r.choices.size(); ++i)
            out << "   " << i + 1 << ") " << visibleText(r.choices[i]) << "\n";
        out << "   " << uiText(r.multiSelect ? "输入行的序号（多行: 1 3 4）；q 取消。" : "输入一行的序号；q 取消。")
            << "\n";
    } else {
        if (!r.defaultText.empty()) out << "   " << uiText("（现在: {}）", {visibleText(r.defaultText)}) << "\n";
        const bool text = r.kind == DialogKind::InputBox, keeps = !r.defaultText.empty();
        out << "   "
            << uiText(text ? (keeps ? "输入文字，或回答 OK 保留现在的；q 取消。" : "输入文字；q 取消。")
                           : (keeps ? "输入文件的路径，或回答 OK 保留现在的；q 取消。" : "输入文件的路径；q 取消。"))
            << "\n";
    }
    return out.str();
}

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    // A line of nothing but blanks gives an empty string, and substr is not reached with npos.
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// The answer a person's line gives a dialog, or nothing when it gives none.
std::optional<DialogAnswer> personsAnswer(const DialogRequest& r, const std::string& line) {
    DialogAnswer a;
    if (r.kind == DialogKind::MessageBox) {
        auto buttons = messageBoxButtons(r.style);
        auto n = automation::parseNumber(line);
        // Only a whole number within the list counts. With three buttons "2" takes buttons[1],
        // while "1.5" and "4" fall through to the names and end as no answer.
        if (n && *n >= 1 && *n <= static_cast<double>(buttons.size()) && *n == std::floor(*n)) {
            a.button = buttons[static_cast<size_t>(*n) - 1].second;
            return a;
        }
        if (auto code = messageBoxButtonNamed(r.style, line)) {
            a.button = *code;
            return a;
        }
        if (automation::iequals(line, "{ENTER}")) {
            a.button = messageBoxDefault(r.style);
            return a;
        }
        return std::nullopt;
    }
    // OK, as the prompt offers it (and as a script answers): the text as it stands.
    if (automation::iequals(line, "{ENTER}") || namesDialogButton(line, vbOK)) {
        // A picker has no text to keep, so OK without a row is no answer.
        if (r.kind == DialogKind::Picker) return std::nullopt;
        a.text = r.defaultText;
        return a;
    }
    if (r.kind == DialogKind::Picker) {
        std::istringstream words(line);
        // One bad word turns down the whole line: of three choices "1 3" gives picks 0 and 2, but
        // "1 4" gives nothing.
        for (std::string word; words >> word;) {
            auto n = automation::parseNumber(word);
            if (!n || *n < 1 || *n > static_cast<double>(r.choices.size()) || *n != std::floor(*n)) return std::nullopt;
            a.picks.push_back(static_cast<int>(*n) - 1);
        }
        if (a.picks.empty() || (a.picks.size() > 1 && !r.multiSelect)) return std::nullopt;
        // With several rows picked, the answer's text is that of the first one typed; the rest are
        // found only in picks.
        a.text = r.choices[static_cast<size_t>(a.picks.front())];
        return a;
    }
    // For the other kinds any line is the answer. Closing words never get this far, as
    // answerDialog() tests them first.
    a.text = line;
    return a;
}

// The answer for closing a dialog without choosing: Cancel for all kinds but a message box, whose
// style decides. Nothing comes back when the box cannot be closed.
std::optional<DialogAnswer> closingAnswer(const DialogRequest& r) {
    DialogAnswer a;
    a.button = vbCancel;
    if (r.kind != DialogKind::MessageBox) return a;
    auto button = messageBoxClosedAnswer(r.style);
    if (!button) return std::nullopt;
    a.button = *button;
    return a;
}

bool closesDialog(const std::string& word) {
    for (const char* w : {"q", "close", "{ESC}"})
        if (automation::iequals(word, w)) return true;
    return namesDialogButton(word, vbCancel);
}

}  // namespace

// The form as the person saw it: its heading and each shown control's
// line and table lines, by the control's name.
struct FormPicture {
    struct Block {
        std::string name;
        std::string line;
        std::vector<std::string> body;
    };
    // Weak, so that a kept picture does not hold a closed form in memory; once the form is gone,
    // lock() gives null and the next form is printed whole.
    std::weak_ptr<automation::Object> form;
    std::string heading;
    std::vector<Block> blocks;

    static FormPicture of(Form& form) {
        FormPicture p;
        p.form = form.shared_from_this();
        p.heading = "== " + form.className() + " \"" + visibleText(form.caption()) + "\"" +
                    (form.isShownModal() ? " (modal)" : "");
        Control* focus = app().focusedControl();
        for (Control* c : form.tabOrder()) {
            if (!c->effectivelyVisible()) continue;
            std::string caption = c->captionText();
            std::string value = c->valueText();
            std::string line = (c == focus ? " > " : "   ") + c->displayName() + " [" + c->className() + "]";
            // A caption equal to the value is left out, so the same text does not appear twice on
            // the line.
            if (!caption.empty() && caption != value) line += " \"" + visibleText(caption) + "\"";
            if (!value.empty()) line += ": " + visibleText(value);
            if (!c->effectivelyEnabled()) line += "  (disabled)";
            p.blocks.push_back(Block{c->displayName(), line, bodyOf(*c)});
        }
        return p;
    }

    std::string text() const {
        std::string out = heading + "\n";
        for (const auto& b : blocks) {
            out += b.line + "\n";
            for (const auto& l : b.body) out += l + "\n";
        }
        return out;
    }

    // The lines of `now` that differ from this picture (the table's title
    // line comes along with its changed rows), and the controls gone from sight.
    std::string changesTo(const FormPicture& now) const {
        std::string out;
        if (now.heading != heading) out += now.heading + "\n";
        for (const auto& b : now.blocks) {
            auto old = std::find_if(blocks.begin(), blocks.end(), [&](const Block& o) { return o.name == b.name; });
            if (old == blocks.end()) {
                out += b.line + "\n";
                for (const auto& l : b.body) out += l + "\n";
                continue;
            }
            std::string rows;
            // Rows are compared place by place, so a row inserted at the top makes the shifted
            // rows below it count as changed too.
            for (size_t i = 0; i < b.body.size(); ++i)
                if (i >= old->body.size() || old->body[i] != b.body[i]) rows += b.body[i] + "\n";
            if (b.line != old->line || !rows.empty()) out += b.line + "\n";
            // The table's first line is added unless the changed rows already begin with it. If
            // only the third line of a table changed, the control's line, the table's first line
            // and that third line are printed.
            if (!rows.empty() && !b.body.empty() && rows.rfind(b.body.front(), 0) != 0) out += b.body.front() + "\n";
            out += rows;
        }
        for (const auto& o : blocks)
            if (std::none_of(now.blocks.begin(), now.blocks.end(), [&](const Block& b) { return b.name == o.name; }))
                out += "   " + o.name + " (no longer shown)\n";
        return out;
    }
};

std::string describeForm(Form& form) { return FormPicture::of(form).text(); }

// The neutral description of a dialog, without the prompts of dialogForAPerson(): the default
// button is marked with a star, and a message box's icon is named.
std::string describeDialog(const DialogRequest& r) {
    std::ostringstream out;
    out << dialogHeading(r);
    if (r.kind == DialogKind::MessageBox) {
        out << "   " << uiText("按钮:");
        for (const auto& [name, code] : messageBoxButtons(r.style))
            out << " " << buttonText(code, app().language()) << (code == messageBoxDefault(r.style) ? "*" : "");
        std::string icon = messageBoxIcon(r.style);
        if (!icon.empty()) out << "   " << uiText("图标:") << " " << icon;
        out << "\n";
    } else if (r.kind == DialogKind::Picker) {
        for (size_t i = 0; i < r.choices.size(); ++i)
            out << "   " << i + 1 << ". " << visibleText(r.choices[i]) << "\n";
    } else if (!r.defaultText.empty()) {
        out << "   " << uiText("默认:") << " " << visibleText(r.defaultText) << "\n";
    }
    return out.str();
}

TerminalDriver::TerminalDriver(std::istream& in, std::ostream& out)
    : in_(in), out_(out), interpreter_(&out), seen_(std::make_unique<FormPicture>()) {
    // The callback holds this, so it must not outlive the driver. The former callback is kept, and
    // the destructor puts it back.
    shownBefore_ = automation::setWaitShower([this](automation::Waiting state) {
        if (state == automation::Waiting::Begun)
            out_ << uiText("（正在等待数据库：其他用户可能正在使用它）") << std::endl;
    });
}

TerminalDriver::~TerminalDriver() { automation::setWaitShower(std::move(shownBefore_)); }

// Takes one turn. An open dialog comes before any command, since the form behind it is waiting for
// the answer.
bool TerminalDriver::step() {
    automation::stopIfRequested();
    if (DialogRecord* d = app().openDialog()) {
        answerDialog(*d);
        return true;
    }
    out_ << "> " << std::flush;
    std::string line;
    if (!std::getline(in_, line)) {
        app().noteRunEnding();
        automation::stopIfRequested();  // a signal broke off the wait
        throw InputEnded();
    }
    std::string command;
    // If the count has grown by the end, the command has already printed a form or dialog, and "no
    // change" need not be said.
    const size_t printsBefore = prints_;
    LineSecrets secrets = ScriptInterpreter::secretsOf(line);
    try {
        auto words = ScriptInterpreter::tokenize(line);
        if (words.empty()) return true;
        command = automation::asciiLowerCopy(words[0]);
        interpreter_.run(line);
    } catch (const ScriptFailure& e) {
        // Secrets are collected before the run and again after the failure, and the message is
        // masked with both sets.
        secrets.add(ScriptInterpreter::secretsOf(line));
        sayRefused(out_, secrets.masked(e.what()));
        // A command that failed may still have changed the form before it stopped, so changes are
        // shown, but silence is kept when there are none.
        printChanges(true);
        return true;
    }
    if (command == "help" || command == "read") return true;
    if (command == "show") {
        // After show, later changes are counted from the form as it now stands.
        remember(app().activeForm());
        return true;
    }
    // A command that opened a form or a dialog has said enough already.
    printChanges(prints_ != printsBefore);
    return true;
}

void TerminalDriver::answerDialog(DialogRecord& d) {
    // A copy, so nothing below relies on the record still being there once the dialog is answered.
    const DialogRequest request = d.request;
    out_ << "? " << std::flush;
    std::string line;
    if (!std::getline(in_, line)) {
        automation::stopIfRequested();  // a signal is no answer
        // When input ends, a dialog that can be closed is closed and the run goes on. One that
        // demands a choice ends the run instead, as no button may be pressed on the person's
        // behalf.
        auto closing = closingAnswer(request);
        if (!closing) {
            app().noteRunEnding();
            throw InputEnded();
        }
        out_ << "\n"
             << uiText(request.kind == DialogKind::MessageBox ? "（输入结束，消息框关闭）" : "（输入结束，对话框关闭）")
             << "\n";
        app().answerOpenDialog(*closing);
        return;
    }
    line = trimmed(line);
    if (line.empty()) return;
    std::string first = line.substr(0, line.find(' '));
    // The first word is tested before the line counts as an answer, so show, help, read and answer
    // are commands here even when an input box is asking for text.
    if (automation::iequals(first, "show")) {
        out_ << dialogForAPerson(request);
        return;
    }
    if (automation::iequals(first, "help")) {
        out_ << uiText("对话框在等待回答；有了回答，窗体才继续。") << "\n" << dialogForAPerson(request);
        return;
    }
    // A look at the window under the dialog leaves it waiting for its answer.
    if (automation::iequals(first, "read")) {
        try {
            interpreter_.run(line);
        } catch (const ScriptFailure& e) {
            out_ << "!! " << visibleText(e.what()) << "\n";
        }
        return;
    }
    // A line quoted back or recorded keeps what goes into a password box to itself.
    const LineSecrets secrets = ScriptInterpreter::secretsOf(line);
    if (automation::iequals(first, "answer")) {
        try {
            interpreter_.run(line);
        } catch (const ScriptFailure& e) {
            sayRefused(out_, secrets.masked(e.what()));
        }
        return;
    }
    // "key {ESC}" is reduced to "{ESC}" and then treated just as if that had been typed alone.
    std::string word = automation::iequals(first, "key") ? trimmed(line.substr(first.size())) : line;
    // Comes before personsAnswer(), which would take q as the text of an input box.
    if (closesDialog(word)) {
        if (auto closing = closingAnswer(request)) return app().answerOpenDialog(*closing);
        out_ << uiText("这个对话框一定要回答：输入它的一个按钮的序号或名称。") << "\n";
        return;
    }
    if (auto answer = personsAnswer(request, word)) return app().answerOpenDialog(*answer);
    // The line is quoted in its masked form.
    sayRefused(out_, uiText("“{}”不是这里的回答。", {secrets.shown}));
    out_ << dialogForAPerson(request);
}

void TerminalDriver::remember(Form* form) { *seen_ = form ? FormPicture::of(*form) : FormPicture{}; }

void TerminalDriver::printChanges(bool quietIfSame) {
    Form* form = app().activeForm();
    // With a dialog open the kept picture stays as it is, so what changed behind the dialog is
    // reported after it has been answered.
    if (!form || app().openDialog()) return;
    FormPicture now = FormPicture::of(*form);
    // Another form than the one last seen is printed whole, as there is nothing to compare it
    // with.
    if (seen_->form.lock().get() != form) {
        out_ << now.text();
        ++prints_;
    } else {
        std::string changes = seen_->changesTo(now);
        if (!changes.empty()) {
            out_ << changes;
            ++prints_;
        } else if (!quietIfSame) out_ << "   " << uiText("（窗体没有变化）") << "\n";
    }
    *seen_ = std::move(now);
    printPopup();
}

// An open list (a popup name list) is printed under the form whenever what
// it shows changed, and its closing is told.
void TerminalDriver::printPopup() {
    auto popups = PopupWindow::shownPopups();
    if (popups.empty()) {
        // popupSeen_ holds the revision last printed, and -1 means that no list is open. Setting
        // it back to -1 makes the closing be told once only.
        if (popupSeen_ >= 0) out_ << "   " << uiText("［列表已关闭］") << "\n";
        popupSeen_ = -1;
        return;
    }
    // Of several open lists only the last one is described.
    PopupWindow* p = popups.back();
    if (p->revision() == popupSeen_) return;
    popupSeen_ = p->revision();
    out_ << p->describe();
}

void TerminalDriver::dialogOpened(const DialogRequest& request) {
    out_ << dialogForAPerson(request);
    ++prints_;
}

void TerminalDriver::formShown(Form& form) {
    // One picture both printed and kept: a long list asks for its every row to draw it.
    FormPicture shown = FormPicture::of(form);
    out_ << shown.text();
    ++prints_;
    // Only the active form's picture becomes the one to compare with; for any other form,
    // printChanges() would find a different form and print the active one whole.
    if (&form == app().activeForm()) *seen_ = std::move(shown);
}

void TerminalDriver::beeped() { out_ << "(beep)\n"; }

namespace {

// Nobody is left to ask: what was typed and not saved is said to go with its window.
void tellTypedWorkLeft(std::ostream& out) {
    if (const std::string left = app().takeDroppedTypedWork(); !left.empty()) {
        noteToldMessage(MessageRoad::Terminal, left);
        out << left << "\n";
    }
}

}  // namespace

// Runs start() and then the command loop with a driver of its own, and on each way out handled
// here resets the application and puts the former driver back. Returns 0 when no form is shown any
// more or the input ends, and 1 after a script failure; a stop request is thrown on to the caller.
int runTerminal(std::istream& in, std::ostream& out, const std::function<void()>& start) {
    TerminalDriver driver(in, out);
    Driver* previous = app().driver();
    app().setDriver(&driver);
    int rc = 0;
    try {
        start();
        while (app().activeForm() || !app().forms().empty()) {
            bool anyShown = false;
            for (auto& f : app().forms()) anyShown = anyShown || f->visible();
            // Forms that are loaded but all hidden end the loop, since the person would have
            // nothing left to act on.
            if (!anyShown) break;
            driver.step();
            app().doEvents();
        }
    } catch (const InputEnded&) {
        out << "\n" << uiText("（输入结束）") << "\n";
        // Said before app().reset() below, while the application can still be asked for the text
        // that was dropped.
        tellTypedWorkLeft(out);
    } catch (const ScriptFailure& e) {
        // step() itself reports commands that fail, so a failure arriving here comes from
        // elsewhere, such as start() or doEvents().
        sayRefused(out, e.what());
        tellTypedWorkLeft(out);
        rc = 1;
    } catch (const automation::StopRequested& stop) {
        // The exception to throw is made before the reset, so it can still name the typed work.
        // Resetting and restoring the driver are repeated here because the throw skips the lines
        // after the try.
        auto named = stopNamingTypedWork(stop);
        app().reset();
        app().setDriver(previous);
        throw named;
    }
    app().reset();
    app().setDriver(previous);
    return rc;
}

}  // namespace ui
