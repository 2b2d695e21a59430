// Every form of the program opened as a window (the visits of
// FormCatalogue.h), each checked as it comes up: laid out (a client area,
// controls with a size inside their containers and over no sibling, no
// caption cut at the drawing font, at the designed size and at a larger
// one when a person can resize it), drawn as its model places it, with
// no list dropped down over it as it opens, each access key it marks
// reaching the one control that marks it, and showing the captions it was
// designed with (FormCaptionTable.h), and each of its password boxes known
// by name before it opens (ui/PasswordBoxes.h). A form of the source tree
// that no visit opens fails the first test, and a form opened that the caption table
// leaves out the second, so a form added later cannot slip through; the
// forms opened are listed.
//
// Opening every form is nearly all the time of either test: the forms are
// opened once per program, and each test looks at what was found.
#include <QImage>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

#include "FormCaptionTable.h"
#include "FormCatalogueTest.h"
#include "FormsAwaitingLayout.h"
#include "layoutcheck/LayoutCheck.h"
#include "testsupport/TextPattern.h"
#include "ui/PasswordBoxes.h"
#include "ui/PopupWindow.h"
#include "ui/TextMetrics.h"
#include "ui/TextUnits.h"
#include "uiqt/DrawnFormCheck.h"

namespace {

namespace fs = std::filesystem;

// Controls a form places over each other on purpose.
const std::map<std::string, std::vector<layoutcheck::Overlap>>& overlapsOnPurpose() {
    static const std::map<std::string, std::vector<layoutcheck::Overlap>> pairs{
        // The error dialog's background picture lies under all of it.
        {"Dialog",
         {{"Image3", "Image1"},
          {"Image3", "Image2"},
          {"Image3", "lblmessage"},
          {"Image3", "btnDetail"},
          {"Image3", "OKButton"},
          {"Image3", "RtDetail"}}},
    };
    return pairs;
}

std::vector<layoutcheck::Overlap> overlapsOf(const std::string& form) {
    auto it = overlapsOnPurpose().find(form);
    return it == overlapsOnPurpose().end() ? std::vector<layoutcheck::Overlap>{} : it->second;
}

// The names of the forms the source tree defines: each form class names
// itself to its base (Form("frmX"), a list window's base ListWindow("frmX")).
std::set<std::string> formsInTheTree() {
    const fs::path root(RETAIL_SOURCE_DIR);
    const testsupport::TextPattern named(R"re((?:Form|Window)\("([A-Za-z][A-Za-z0-9_]*)")re");
    // The runtime's own forms and examples, and the tests' forms, are none of the program's.
    const std::set<std::string> skipped{"tests", "testsupport", "benchmarks", "demo", "docs", "tools", "cmake"};
    std::set<std::string> forms;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        if (it->is_directory()) {
            const fs::path rel = fs::relative(p, root);
            if (name[0] == '.' || name.rfind("build", 0) == 0 || skipped.count(name) || rel == "platform/ui" ||
                rel == "platform/ui-qt")
                it.disable_recursion_pending();
            continue;
        }
        if (p.extension() != ".cpp" && p.extension() != ".h") continue;
        std::ifstream in(p);
        for (std::string line; std::getline(in, line);) {
            if (line.find_first_not_of(' ') != std::string::npos &&
                line.compare(line.find_first_not_of(' '), 2, "//") == 0)
                continue;
            // The expression only on lines that can hold a name: it is slow, and the tree is large.
            if (line.find("Form(\"") == std::string::npos && line.find("Window(\"") == std::string::npos) continue;
            for (const auto& m : named.searchAll(line)) forms.insert(m[1]);
        }
    }
    return forms;
}

class EveryForm : public hosttest::FormCatalogueTest {
protected:
    EveryForm() : FormCatalogueTest("retail-host-every-form") {}

    struct Seen {
        bool laidOut = false;
        std::set<std::string> faults;
    };
    // What the walk over every form found.
    struct Found {
        std::map<std::string, Seen> forms;            // layout and drawing, over every opening of the form
        std::map<std::string, std::string> captions;  // differences from its caption rows, as last shown
        std::set<std::string> unnamedBoxes;           // "form box: the name its messages give it"
        std::set<std::string> accessKeyFaults;        // "form: Alt+X ..." as the form first shows
        std::set<std::string> undeclaredSecrets;      // "form box": a password box its component does not declare
    };

    // Every form opened, once per program (the first test to ask walks).
    const Found& found() {
        static Found found;
        static bool walked = false;
        if (!walked) {
            walked = true;
            walk(found);
        }
        return found;
    }

private:
    // The faults of a form as it comes up: its layout (at two sizes, when
    // the form waits for the person; a form that goes by itself, as a
    // progress window, at its size) and its drawing; a form awaiting its
    // layout only its drawing.
    void check(Found& found, ui::Form& f, bool resizable) {
        const std::string name = f.name();
        windows->repaintNow();
        QWidget* window = windows->windowOf(f);
        if (!window) return;
        const QImage shot = window->grab().toImage();
        const auto onPurpose = overlapsOf(name);
        const auto layout =
            resizable ? layoutcheck::layoutFaultsAtTwoSizes(f, onPurpose) : layoutcheck::layoutFaults(f, onPurpose);
        windows->repaintNow();
        const auto drawn = uiqt::differencesFromModel(*windows, f, shot);
        auto glyphs = uiqt::missingGlyphs(*windows, f, shot);
        Seen& seen = found.forms[name];
        seen.laidOut = seen.laidOut || layout.empty();
        if (!hosttest::awaitingLayout(name)) seen.faults.insert(layout.begin(), layout.end());
        seen.faults.insert(drawn.begin(), drawn.end());
        // Nothing drops down over a form as it opens, before the person did anything.
        if (!resizable && !ui::PopupWindow::shownPopups().empty())
            seen.faults.insert(name + ": a list drops down as the form opens");
        for (const auto& g : glyphs)
            // Texts drawn over one another look unlike the font's drawing until the form is laid out.
            if (!hosttest::awaitingLayout(name) || g.find("ink pixels differ") == std::string::npos)
                seen.faults.insert(g);
    }

    // The boxes a person enters a value into whose messages would name them
    // by no words of their own: a joiner or a unit beside them (到, 至, 天,
    // 积), the window's caption (but where the window asks for that value
    // alone), or the control's own name.
    static void compareFieldNames(Found& found, const ui::Form& f) {
        static const std::set<std::string> joiners{"到", "至", "从", "天", "第", "积", "分", "年", "元", "%", "-", "~"};
        int boxes = 0;
        for (const auto& c : f.controls()) boxes += c->isInputBox() && c->effectivelyVisible();
        for (const auto& c : f.controls()) {
            if ((!c->isInputBox() && c->className() != "DTPicker") || !c->effectivelyVisible() || c->className() == "Ledger" ||
                c->className() == "fpSpread" || c->className() == "SpreadGrid")
                continue;
            const std::string name = c->fieldName();
            const bool ownName = name == c->name() || name == c->displayName();
            if (ownName || joiners.count(name) || (boxes > 1 && name == ui::nameOfCaption(f.captionText())))
                found.unnamedBoxes.insert(f.name() + " " + c->displayName() + ": " + name);
        }
    }

    // Every letter a shown, enabled caption marks is answered by that
    // control alone, and reaches it.
    static void compareAccessKeys(Found& found, const ui::Form& f) {
        for (char32_t key = '0'; key <= 'Z'; ++key) {
            if (key > '9' && key < 'A') continue;
            const auto answering = f.controlsAnswering(key);
            if (answering.size() > 1)
                found.accessKeyFaults.insert(f.name() + ": Alt+" + static_cast<char>(key) + " is marked by " +
                                             answering[0]->displayName() + " and " + answering[1]->displayName());
        }
        for (ui::Control* c : f.tabOrder()) {
            const char32_t key = ui::accessKeyOf(c->captionText());
            if (!key || !c->effectivelyVisible() || !c->effectivelyEnabled()) continue;
            if (!c->answersAccessKey(key))
                found.accessKeyFaults.insert(f.name() + ": " + c->displayName() + " marks Alt+" +
                                             static_cast<char>(key) + " and the key reaches nothing");
        }
    }

    // A password box whose name no declaration gives: a line typed into it
    // before its form opens would be quoted as it was typed.
    static void compareSecrets(Found& found, const ui::Form& f) {
        for (const auto& c : f.controls())
            if (c->holdsSecret() && !ui::isDeclaredPasswordBox(f.className(), c->name()))
                found.undeclaredSecrets.insert(f.className() + " " + c->displayName());
    }

    // The form's differences from its caption rows, as it is shown.
    static void compareCaptions(Found& found, const ui::Form& f) {
        const auto& table = hosttest::formCaptionTable();
        auto rows = table.find(f.name());
        found.captions[f.name()] = rows == table.end() ? "" : testsupport::captionDifferences(f, rows->second);
    }

    void walk(Found& found) {
        std::set<const ui::Form*> checked, compared;  // in the visit running
        beforeEachStep = [&] {
            windows->repaintNow();
            for (const auto& f : ui::app().forms())
                if (f->isLoaded() && f->visible() && !compared.count(f.get())) {
                    compared.insert(f.get());
                    compareCaptions(found, *f);
                    compareFieldNames(found, *f);
                    compareAccessKeys(found, *f);
                    compareSecrets(found, *f);
                }
            for (const auto& f : ui::app().forms())
                if (f->isLoaded() && f->visible() && !checked.count(f.get()) && windows->windowOf(*f)) {
                    checked.insert(f.get());
                    check(found, *f, true);
                    return true;
                }
            return false;
        };
        // A form may come and go inside one action of the person (a progress
        // window): it is looked at as it is shown.
        const int listener = ui::app().addChangeListener([&](ui::FormsChange change, ui::Form* f) {
            if (change != ui::FormsChange::Shown || !f) return;
            if (!found.captions.count(f->name())) compareCaptions(found, *f);
            if (windows && !found.forms.count(f->name())) check(found, *f, false);
        });
        visitEveryForm([&] {
            checked.clear();
            compared.clear();
        });
        ui::app().removeChangeListener(listener);
        beforeEachStep = {};
    }
};

TEST_F(EveryForm, EachFormIsLaidOutAndDrawnAsItsModelPlacesIt) {
    std::string opened;
    for (const auto& [name, seen] : found().forms) {
        opened += " " + name;
        EXPECT_EQ(std::vector<std::string>(seen.faults.begin(), seen.faults.end()), std::vector<std::string>{}) << name;
        if (hosttest::awaitingLayout(name)) {
            EXPECT_FALSE(seen.laidOut) << name << " is laid out: take it off the list of forms awaiting their layout";
        }
    }
    std::cout << "Forms opened:" << opened << "\n";
    std::vector<std::string> neverOpened;
    for (const auto& name : formsInTheTree())
        if (!found().forms.count(name)) neverOpened.push_back(name);
    EXPECT_EQ(neverOpened, std::vector<std::string>{}) << "forms of the tree that no visit of FormCatalogue.h opens";
}

// What a box's messages call it is the words a person reads it by, never
// the joiner beside it ("【天】" for a shift's time) or its name in the code.
TEST_F(EveryForm, EachBoxIsNamedInItsMessagesByTheWordsAClerkReadsItBy) {
    EXPECT_EQ(std::vector<std::string>(found().unnamedBoxes.begin(), found().unnamedBoxes.end()),
              std::vector<std::string>{});
}

// Each access key a window marks, as it first shows, reaches one control:
// the one that marks it.
TEST_F(EveryForm, EachAccessKeyReachesTheOneControlThatMarksIt) {
    EXPECT_EQ(std::vector<std::string>(found().accessKeyFaults.begin(), found().accessKeyFaults.end()),
              std::vector<std::string>{});
}

// Each password box of every form is declared by its component, so that a
// line naming it is masked whichever form is open.
TEST_F(EveryForm, EachPasswordBoxIsKnownByNameBeforeItsFormOpens) {
    EXPECT_EQ(std::vector<std::string>(found().undeclaredSecrets.begin(), found().undeclaredSecrets.end()),
              std::vector<std::string>{});
}

TEST_F(EveryForm, EachFormShowsItsDesignCaptions) {
    const auto& table = hosttest::formCaptionTable();
    const auto& without = hosttest::formsWithoutCaptions();
    for (const auto& [name, differences] : found().captions) {
        EXPECT_EQ(differences, "") << name;
        EXPECT_TRUE(table.count(name) || without.count(name)) << name << ": a form opened without caption rows";
    }
    for (const auto& [name, rows] : table) EXPECT_TRUE(found().captions.count(name)) << name << ": no visit opens it";
}

}  // namespace
