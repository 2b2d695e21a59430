/*
 * Checks the button list, both directly and late-bound, and the merging of header cells on the two
 * grid models. The list tests pin down how buttons are numbered, looked up and enumerated. The
 * grid test runs one table of cases through mergeRowData and mergeRowDataV5 against fake grids
 * that log their calls, so both must make the same merges in the same order.
 */
#include <gtest/gtest.h>

#include "ZarFunction/Btns.h"
#include "ZarFunction/J8Funs.h"
#include "ZarFunction/Registration.h"
#include "automation/DynamicObject.h"
#include "automation/ErrorNumberOf.h"

using automation::Variant;

// Tells an ID from a position: IDs start at 0 and stay with their button, while positions start at
// 1 and move up when an earlier button goes.
TEST(Btns, NumbersButtonsFromZeroAndNeverReusesAnId) {
    ZarFunction::Btns btns;
    auto first = btns.add("new.bmp", "new_s.bmp", "New", 1, 10, 20, 3);
    auto second = btns.add("save.bmp", "", "Save", 0, 0, 0, 0);
    EXPECT_EQ(first->ID, 0);
    EXPECT_TRUE(first->BLoad);
    EXPECT_EQ(first->FPicture, "new.bmp");
    EXPECT_EQ(first->SPicture, "new_s.bmp");
    EXPECT_EQ(first->Left, 10);
    EXPECT_EQ(first->Top, 20);
    EXPECT_EQ(first->opt, 3);
    EXPECT_EQ(second->ID, 1);
    EXPECT_FALSE(second->BLoad);
    // A string is looked up as the ID and a number as the position, so "0" is the first button and
    // 2 the second.
    EXPECT_EQ(btns.item(Variant("0")), first);
    EXPECT_EQ(btns.item(Variant(2)), second);

    btns.remove(Variant("0"));
    EXPECT_EQ(btns.count(), 1);
    auto third = btns.add("", "", "", 0, 0, 0, 0);
    // One button is left at this point, but the next ID is 2: it comes from a running counter, not
    // from the count.
    EXPECT_EQ(third->ID, 2);
    EXPECT_FALSE(third->BLoad);
    EXPECT_EQ(btns.item(Variant("2")), third);

    // An unknown key raises 5, a position out of range 9. Two buttons remain, so position 3 is
    // past the end, and 0 lies before the first.
    EXPECT_EQ(automation::errorNumberOf([&] { btns.item(Variant("0")); }), 5);
    EXPECT_EQ(automation::errorNumberOf([&] { btns.item(Variant(3)); }), 9);
    EXPECT_EQ(automation::errorNumberOf([&] { btns.remove(Variant(0)); }), 9);
}

TEST(Btns, LateBoundWithItsEnumeratorInTheOrderOfAdding) {
    ZarFunction::registerClasses();
    automation::ObjectPtr btns = automation::CreateObject("ZarFunction.Btns");
    btns->call("Add", "a.bmp", "", "A", 1, 0, 0, 0);
    btns->call("Add", "b.bmp", "", "B", 1, 0, 0, 0);
    EXPECT_EQ(btns->get("Count").toLong(), 2);
    automation::ObjectPtr byKey = btns->get("Item", "1").toObject();
    EXPECT_EQ(byKey->get("ToolTip").toString(), "B");
    // Changed through the object found by key, then read back through position 2: both lookups
    // must give the same object, not copies.
    byKey->let("ToolTip", Variant("Bee"));
    std::vector<Variant> second{Variant(2)};
    EXPECT_EQ(automation::objectOf(btns->invoke(automation::DispIdValue, automation::CallType::Get, second))
                  .get("ToolTip")
                  .toString(),
              "Bee");

    // The enumerator is asked for by its dispatch id, the way a late-bound For Each gets it.
    auto e = std::dynamic_pointer_cast<automation::Enumerator>(
        btns->invoke(automation::DispIdNewEnum, automation::CallType::Get, {}).toObject());
    ASSERT_TRUE(e);
    std::string order;
    for (Variant item; e->next(item);) order += automation::objectOf(item).get("FPicture").toString() + " ";
    EXPECT_EQ(order, "a.bmp b.bmp ");

    // A button created on its own, outside a list, starts with zero, false and empty values.
    automation::ObjectPtr btn = automation::CreateObject("ZarFunction.Btn");
    EXPECT_EQ(btn->get("ID").toLong(), 0);
    EXPECT_FALSE(btn->get("BLoad").toBool());
    EXPECT_EQ(btn->get("ToolTip").toString(), "");
}

namespace {

// A ledger grid of either object model that records what it is asked.
struct RecordedGrid {
    std::shared_ptr<automation::DynamicObject> grid = std::make_shared<automation::DynamicObject>("Grid");
    std::shared_ptr<automation::DynamicObject> merge = std::make_shared<automation::DynamicObject>("Merge");
    std::shared_ptr<automation::DynamicObject> face = std::make_shared<automation::DynamicObject>("Face");
    std::vector<std::string> log;

    RecordedGrid(int fixedRows, bool newerModel) {
        // Makes a handler that logs its label and arguments separated by spaces, such as "merge 1
        // 1 2 1". The handlers hold this object's address, so a RecordedGrid must stay where it
        // was built.
        auto record = [this](std::string what) {
            return [this, what](std::span<Variant> a) {
                std::string line = what;
                for (auto& v : a) line += " " + v.toString();
                log.push_back(line);
                return Variant();
            };
        };
        if (!newerModel) {
            grid->on("UnmergeAll", record("unmerge")).on("Merge", record("merge")).property("FixedRows", fixedRows);
            return;
        }
        // MergeCell is logged as "merge" as well, so that one expected log fits both models.
        merge->on("UnmergeAll", record("unmerge")).on("MergeCell", record("merge"));
        face->property("FixedRows", fixedRows);
        grid->property("Face", Variant(face)).property("Merge", Variant(merge));
    }
};

}  // namespace

// Each case gives the row data, the fixed rows before, the cleaned text, the logged calls and the
// fixed rows after. In "a+|b$|c|" the "$" cell does not close the run: cell 2 is merged downwards
// first, then cell 3 closes the run as columns 1 to 3.
TEST(J8FunsGrid, MergeRowDataOnBothGridModels) {
    struct Case {
        std::string data;
        int fixedRows;
        std::string result;
        std::vector<std::string> log;
        int fixedAfter;
    } cases[] = {
        {"Name$|Qty+|Price+|Sum|", 1, "Name|Qty|Price|Sum|", {"unmerge", "merge 1 1 2 1", "merge 1 2 1 4"}, 2},
        {"a+,b+,", 3, "a,b,", {"unmerge"}, 3},                    // a run open at the end is not merged
        {"a+||c|", 1, "a||c|", {"unmerge", "merge 1 1 1 2"}, 1},  // an empty cell closes a run
        {"a+|b$|c|", 1, "a|b|c|", {"unmerge", "merge 1 2 2 2", "merge 1 1 1 3"}, 2},
        {"", 1, "", {"unmerge"}, 1},
    };
    ZarFunction::J8Funs funs;
    for (auto& c : cases) {
        // Each case gets new grids, since the log and the raised FixedRows would carry over.
        RecordedGrid older(c.fixedRows, false);
        EXPECT_EQ(funs.mergeRowData(older.grid, 1, c.data), c.result) << c.data;
        EXPECT_EQ(older.log, c.log) << c.data;
        EXPECT_EQ(older.grid->get("FixedRows").toLong(), c.fixedAfter) << c.data;

        RecordedGrid newer(c.fixedRows, true);
        EXPECT_EQ(funs.mergeRowDataV5(newer.grid, 1, c.data), c.result) << c.data;
        EXPECT_EQ(newer.log, c.log) << c.data;
        EXPECT_EQ(newer.face->get("FixedRows").toLong(), c.fixedAfter) << c.data;
    }
    // This object has no members, so the first grid call already fails.
    auto bare = std::make_shared<automation::DynamicObject>("Bare");
    EXPECT_NE(automation::errorNumberOf([&] { funs.mergeRowData(bare, 1, "a|"); }), 0) << "errors pass to the caller";
}
