#include "ui/Terminal.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "ui/Application.h"
#include "ui/LedgerGrid.h"
#include "ui/ListView.h"
#include "ui/Printing.h"
#include "ui/SpreadGrid.h"
#include "ui/TreeView.h"

namespace ui {

namespace {

// Twips of one display column of the forms' 9-point font (an ASCII
// character; a Chinese one takes two).
constexpr int TwipsPerColumn = 90;

int columnsOfTwips(int twips) { return std::max(1, (twips + TwipsPerColumn - 1) / TwipsPerColumn); }

// The display widths of the columns a grid shows (hidden ones left out, as
// in its table()).
std::vector<int> shownWidths(const SpreadGrid& g) {
    std::vector<int> widths;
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
void indentTable(std::ostringstream& out, const std::vector<std::vector<std::string>>& rows, int headerRows,
                 size_t maxRows, const std::vector<int>& widths) {
    std::vector<std::vector<std::string>> shown(rows.begin(), rows.begin() + std::min(rows.size(), maxRows));
    for (auto& row : shown)
        for (size_t c = 0; c < row.size() && c < widths.size(); ++c) row[c] = clipToWidth(row[c], widths[c]);
    auto pages = renderTable(shown, headerRows, 1 << 20);
    for (const auto& page : pages)
        for (const auto& l : page) out << "      | " << l << "\n";
    if (rows.size() > maxRows) out << "      | ... " << rows.size() - maxRows << " more rows\n";
}

}  // namespace

std::string describeForm(Form& form) {
    std::ostringstream out;
    out << "== " << form.className() << " \"" << form.caption() << "\"" << (form.isShownModal() ? " (modal)" : "") << "\n";
    Control* focus = app().focusedControl();
    for (Control* c : form.tabOrder()) {
        if (!c->effectivelyVisible()) continue;
        std::string caption = c->captionText();
        std::string value = c->valueText();
        out << (c == focus ? " > " : "   ") << c->displayName() << " [" << c->className() << "]";
        if (!caption.empty() && caption != value) out << " \"" << caption << "\"";
        if (!value.empty()) out << ": " << value;
        if (!c->effectivelyEnabled()) out << "  (disabled)";
        out << "\n";
        if (auto* g = dynamic_cast<SpreadGrid*>(c)) indentTable(out, g->table(), g->colHeaderRows(), 12, shownWidths(*g));
        else if (auto* l = dynamic_cast<LedgerGrid*>(c)) indentTable(out, l->table(), l->fixedRows(), 12, shownWidths(*l));
        else if (auto* lv = dynamic_cast<ListView*>(c)) indentTable(out, lv->table(), 1, 12, shownWidths(*lv));
        else if (auto* tv = dynamic_cast<TreeView*>(c))
            for (const auto& line : tv->lines()) out << "      | " << line << "\n";
    }
    return out.str();
}

std::string describeDialog(const DialogRequest& r) {
    std::ostringstream out;
    static const char* kinds[] = {"message box", "input box", "open file", "save file", "picker"};
    out << "** " << kinds[static_cast<int>(r.kind)] << (r.title.empty() ? "" : " \"" + r.title + "\"") << ": " << r.text << "\n";
    if (!r.detail.empty()) {
        std::istringstream lines(r.detail);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out << "   | " << line << "\n";
        }
    }
    if (r.kind == DialogKind::MessageBox) {
        out << "   buttons:";
        for (const auto& [name, code] : messageBoxButtons(r.style))
            out << " " << name << (code == messageBoxDefault(r.style) ? "*" : "");
        std::string icon = messageBoxIcon(r.style);
        if (!icon.empty()) out << "   icon: " << icon;
        out << "\n";
    } else if (r.kind == DialogKind::Picker) {
        for (size_t i = 0; i < r.choices.size(); ++i) out << "   " << i + 1 << ". " << r.choices[i] << "\n";
    } else if (!r.defaultText.empty()) {
        out << "   default: " << r.defaultText << "\n";
    }
    out << "   (answer with: answer <button> or answer \"text\")\n";
    return out.str();
}

bool TerminalDriver::step() {
    out_ << "> " << std::flush;
    std::string line;
    if (!std::getline(in_, line)) throw InputEnded();
    try {
        interpreter_.run(line);
    } catch (const ScriptFailure& e) {
        out_ << "!! " << e.what() << "\n";
        return true;
    } catch (const automation::AutomationError& e) {
        out_ << "!! run-time error " << e.number() << ": " << e.description() << "\n";
        return true;
    }
    auto tokens = ScriptInterpreter::tokenize(line);
    if (!tokens.empty() && tokens[0] != "show" && tokens[0] != "help" && tokens[0] != "read" && tokens[0] != "answer" && !app().openDialog()) {
        if (Form* f = app().activeForm()) out_ << describeForm(*f);
    }
    return true;
}

void TerminalDriver::dialogOpened(const DialogRequest& request) { out_ << describeDialog(request); }

void TerminalDriver::formShown(Form& form) { out_ << describeForm(form); }

void TerminalDriver::beeped() { out_ << "(beep)\n"; }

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
            if (!anyShown) break;
            driver.step();
            app().doEvents();
        }
    } catch (const InputEnded&) {
        out << "\n(input ended)\n";
    } catch (const ScriptFailure& e) {
        out << "!! " << e.what() << "\n";
        rc = 1;
    }
    app().reset();
    app().setDriver(previous);
    return rc;
}

}  // namespace ui
