#pragma once
// The host's lookup form ("名称查找"): one box per kind of record the name
// lists offer, each with a name list attached the way the system's forms
// attach theirs. The newer list ("QelGLNameListLib2.GLNameList") serves
// accounts, currencies, item classes, auxiliary data, units, brands, member
// cards (an input box, as the card desk), card types, items, cashiers, and
// the prices and units of the item chosen last; the older list
// ("ZarGLNameListLib.GLNameList") serves each of its own types. The last
// row a newer list handed back shows in lblChosen. Looking up writes nothing.
#include <memory>
#include <vector>

#include "automation/Object.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/InputTool.h"
#include "ui/Label.h"
#include "ui/TextBox.h"

namespace retailhost {

class LookupForm : public ui::Form {
public:
    LookupForm();

    ui::Label& lblChosen = add<ui::Label>("lblChosen");
    ui::CommandButton& cmdClose = add<ui::CommandButton>("cmdClose");

    // The name list attached to the box of that name (nullptr for another).
    automation::ObjectPtr lookupOf(const std::string& box) const;

    struct Box;

private:
    struct Attached {
        std::string box;
        automation::ObjectPtr list;
    };
    void attachAll();
    void attach(const Box& box);
    void chosen(const std::string& box, std::span<automation::Variant> texts);

    std::vector<Attached> lists_;
};

}  // namespace retailhost
