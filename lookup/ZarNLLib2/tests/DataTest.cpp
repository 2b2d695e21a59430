/*
 * Checks the row store on its own, without a list window: how assigning Rows and Cols rebuilds it,
 * which cell addresses raise error 9, when a read raises DataRequest, how a sort moves rows and
 * how members are reached by name. Texts and row pictures are emptied by different assignments, so
 * the tests look at both. Rows count from 1 and columns from 0, with the key in column 1.
 */
#include <gtest/gtest.h>

#include "ZarNLLib2/Data.h"
#include "automation/Error.h"

namespace ZARNLLIB_NAMESPACE {
namespace {

using automation::Variant;

// Returns the number of the automation error that f raises, or 0 when f returns normally.
// Exceptions of other types are not caught here and fail the test.
int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const automation::AutomationError& e) {
        return e.number();
    }
    return 0;
}

// Cols is set before Rows because rows assigned while Cols is 0 keep nothing. Column 0 gets an id
// made from the starting position ("id4" for the fourth pair), which shows after a sort where a
// row came from.
std::shared_ptr<Data> filled(std::initializer_list<std::pair<const char*, const char*>> rows) {
    auto d = std::make_shared<Data>();
    d->setCols(2);
    d->setRows(static_cast<int32_t>(rows.size()));
    int32_t r = 1;
    for (auto [number, name] : rows) {
        d->setText(r, 0, "id" + std::to_string(r));
        d->setText(r, 1, number);
        d->setText(r, 2, name);
        ++r;
    }
    return d;
}

TEST(Data, RowsAndColsRebuildAsAssigned) {
    auto d = std::make_shared<Data>();
    auto picture = Variant(std::static_pointer_cast<automation::Object>(std::make_shared<Data>()));
    // Rows while Cols is 0 keeps nothing; Cols then makes texts but no pictures.
    d->setRows(5);
    EXPECT_EQ(errorOf([&] { d->text(1, 0); }), 9);
    d->setCols(2);
    d->setText(1, 2, "x");
    EXPECT_EQ(d->text(1, 2), "x");
    EXPECT_EQ(errorOf([&] { d->picture(1); }), 9);
    // Rows again (same value) empties every cell and makes the pictures.
    EXPECT_EQ(errorOf([&] { d->setPicture(1, picture); }), 9);
    d->setRows(5);
    d->setPicture(1, picture);
    d->setText(1, 1, "k");
    d->setRows(5);
    EXPECT_EQ(d->storedText(1, 1), "");
    EXPECT_TRUE(d->picture(1).isNothing());
    // Cols rebuilds the texts and keeps the pictures.
    d->setPicture(2, picture);
    d->setText(2, 1, "k");
    d->setCols(3);
    EXPECT_EQ(d->storedText(2, 1), "");
    EXPECT_EQ(d->storedText(2, 3), "");
    EXPECT_FALSE(d->picture(2).isNothing());
}

TEST(Data, OutOfRangeIsError9) {
    auto d = filled({{"01", "a"}, {"02", "b"}});
    // With two rows and Cols 2 these miss by row 0, column -1, row 3 and column 3; column 0 is
    // valid and holds the id.
    const std::pair<int32_t, int32_t> bad[] = {{0, 1}, {1, -1}, {3, 1}, {1, 3}};
    for (auto [row, col] : bad) {
        EXPECT_EQ(errorOf([&] { d->text(row, col); }), 9) << row << "," << col;
        EXPECT_EQ(errorOf([&] { d->setText(row, col, "x"); }), 9) << row << "," << col;
    }
    EXPECT_EQ(d->text(1, 0), "id1");
    EXPECT_EQ(errorOf([&] { d->picture(3); }), 9);
    d->clear();
    // The count outlives the cells: rows() of 2 does not mean that row 1 can be read.
    EXPECT_EQ(d->rows(), 2);
    EXPECT_EQ(errorOf([&] { d->text(1, 1); }), 9);
    EXPECT_EQ(errorOf([&] { d->picture(1); }), 9);
}

TEST(Data, FirstReadOfAnUnloadedRowAsksForIt) {
    auto d = std::make_shared<Data>();
    d->setCols(2);
    d->setRows(4);
    // The key in column 1 decides whether a row counts as loaded, so these two rows raise no
    // request although their other cells are empty.
    d->setText(2, 1, "0");
    d->setText(4, 1, " ");
    std::vector<int32_t> asked;
    d->events().connect("DataRequest", [&](std::span<Variant> a) {
        int32_t row = a[0].toLong();
        asked.push_back(row);
        if (row == 3) {
            d->setText(3, 1, "03");
            d->setText(3, 2, "third");
        }
    });
    EXPECT_EQ(d->text(3, 2), "third");
    EXPECT_EQ(d->text(3, 0), "");  // loaded: no second request
    EXPECT_EQ(d->text(2, 2), "");  // "0" and " " are keys
    EXPECT_EQ(d->text(4, 2), "");
    EXPECT_EQ(d->text(1, 1), "");  // left empty: asked again each time
    EXPECT_EQ(d->text(1, 2), "");
    EXPECT_EQ(asked, (std::vector<int32_t>{3, 1, 1}));
    // Writing and pictures ask nothing.
    d->setText(1, 2, "x");
    d->picture(1);
    EXPECT_EQ(asked.size(), 3u);
}

TEST(Data, SortOrdersByTheKeyIgnoringCaseAndMovesWholeRows) {
    // Sorted, this gives the empty key, the two A rows, b, C; comparing by character codes would
    // put "C" before "a" and "b".
    auto d = filled({{"b", "B"}, {"A", "first A"}, {"a", "a"}, {"C", "C"}, {"", "unloaded"}});
    auto picture = Variant(std::static_pointer_cast<automation::Object>(std::make_shared<Data>()));
    d->setPicture(4, picture);
    d->sort();
    EXPECT_EQ(d->storedText(1, 2), "unloaded");
    // "A" and "a" compare equal, so either may come first; the set accepts both orders.
    std::set<std::string> aa = {d->storedText(2, 1), d->storedText(3, 1)};
    EXPECT_EQ(aa, (std::set<std::string>{"A", "a"}));
    EXPECT_EQ(d->storedText(4, 1), "b");
    EXPECT_EQ(d->storedText(4, 2), "B");
    EXPECT_EQ(d->storedText(5, 1), "C");
    EXPECT_EQ(d->storedText(5, 0), "id4");
    EXPECT_FALSE(d->picture(5).isNothing());
    EXPECT_TRUE(d->picture(4).isNothing());
}

TEST(Data, LateBoundMembersAndDefaults) {
    auto d = std::make_shared<Data>();
    EXPECT_EQ(d->get("BoundCol").toLong(), 1);
    EXPECT_EQ(d->get("BackColor").toLong(), 0xFFFFFF);
    EXPECT_EQ(d->get("SelBackColor").toLong(), 0x800000);
    EXPECT_EQ(d->get("LineColor").toLong(), 0xC0C0C0);
    d->let("Cols", 2);
    d->let("Rows", 1);
    // Row and column come first, the value to assign last.
    Variant args[] = {Variant(1), Variant(2), Variant("name")};
    d->invokeByName("Text", automation::CallType::Let, args);
    EXPECT_EQ(d->get("Text", 1, 2).toString(), "name");
}

}  // namespace
}  // namespace ZARNLLIB_NAMESPACE
