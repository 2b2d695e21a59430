// Every form of the program opened as a window (the visits of
// FormCatalogue.h) shows the captions it was designed with
// (FormCaptionTable.h); a form opened that the table leaves out fails the
// test, so a form added later cannot slip through.
#include <map>
#include <set>

#include "FormCaptionTable.h"
#include "FormCatalogueTest.h"

namespace {

class FormCaptions : public hosttest::FormCatalogueTest {
protected:
    FormCaptions() : FormCatalogueTest("retail-host-form-captions") {}

    // The form's differences from its rows, as it is shown.
    void compare(const ui::Form& f) {
        const auto& table = hosttest::formCaptionTable();
        auto rows = table.find(f.name());
        differences[f.name()] = rows == table.end() ? "" : testsupport::captionDifferences(f, rows->second);
    }
    std::map<std::string, std::string> differences;
};

TEST_F(FormCaptions, EachFormShowsItsDesignCaptions) {
    std::set<const ui::Form*> compared;  // in the visit running
    beforeEachStep = [&] {
        for (const auto& f : ui::app().forms())
            if (f->isLoaded() && f->visible() && !compared.count(f.get())) {
                compared.insert(f.get());
                compare(*f);
            }
        return false;
    };
    // A form may come and go inside one action of the person (a progress window).
    const int listener = ui::app().addChangeListener([&](ui::FormsChange change, ui::Form* f) {
        if (change == ui::FormsChange::Shown && f && !differences.count(f->name())) compare(*f);
    });
    visitEveryForm([&] { compared.clear(); });
    ui::app().removeChangeListener(listener);

    const auto& table = hosttest::formCaptionTable();
    const auto& without = hosttest::formsWithoutCaptions();
    for (const auto& [name, found] : differences) {
        EXPECT_EQ(found, "") << name;
        EXPECT_TRUE(table.count(name) || without.count(name)) << name << ": a form opened without caption rows";
    }
    for (const auto& [name, rows] : table) EXPECT_TRUE(differences.count(name)) << name << ": no visit opens it";
}

}  // namespace
