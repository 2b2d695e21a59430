// The recordset copier on real ADO recordsets, and the progress window's
// redraw rule.
#include "Fixture.h"
#include "ZarVBF/ProgressBar.h"
#include "ZarVBF/Retrieve.h"
#include "ado/Recordset.h"
#include "automation/ErrorNumberOf.h"
#include "automation/SafeArray.h"
#include "ui/Screen.h"

namespace zarvbf_test {

namespace {

// An open source of the rows given: a text key and a numeric amount.
std::shared_ptr<ado::Recordset> source(const std::vector<Variant>& keys) {
    auto rs = std::make_shared<ado::Recordset>();
    automation::ObjectPtr fields = rs->get("Fields").toObject();
    // Fields are defined before Open because the recordset is built in memory, with no connection
    // to supply them.
    fields->call("Append", "FKey", 200, 10);
    fields->call("Append", "FAmount", 131, 19);
    rs->call("Open");
    int i = 0;
    // FAmount simply counts the rows from 1, while the keys come from the caller and may be Null.
    for (const auto& k : keys)
        rs->call("AddNew", Variant(automation::SafeArray::of({Variant("FKey"), Variant("FAmount")})),
                 Variant(automation::SafeArray::of({k, Variant(++i)})));
    // AddNew leaves the cursor on the last row added, so it is put back to the start for the
    // copier. MoveFirst raises an error on a recordset without rows, hence the test.
    if (!keys.empty()) rs->call("MoveFirst");
    return rs;
}

std::vector<std::string> column(const std::shared_ptr<ado::Recordset>& rs, const char* name) {
    std::vector<std::string> out;
    // Returns early for the same reason: there is no first row to move to.
    if (rs->get("RecordCount").toLong() == 0) return out;
    rs->call("MoveFirst");
    // The walk leaves the recordset at EOF; a second call is still right because it starts with
    // MoveFirst.
    for (; !rs->get("EOF").toBool(); rs->call("MoveNext")) out.push_back(rs->value(std::string_view(name)).toString());
    return out;
}

int32_t typeOf(const std::shared_ptr<ado::Recordset>& rs, const char* name) {
    return automation::objectOf(rs->get("Fields")).get("Item", name).toObject()->get("Type").toLong();
}

}  // namespace

// Collects the detail text of each error dialog in reported, so a test can tell a failure shown to
// the user from one raised to the caller.
class Copier : public ZarVBFTest {
protected:
    void answerErrorDialog() {
        // Queues the answer to a dialog that is still to come, so it has to be called before the
        // copy that is expected to fail.
        dialogs->then([this](const ui::DialogRequest& r) {
            reported.push_back(r.detail);
            return ui::DialogAnswer{ui::vbOK, {}, {}};
        });
    }
    std::vector<std::string> reported;
};

TEST_F(Copier, GetDataCopiesEveryBlockAndKeepsTypes) {
    std::vector<Variant> keys;
    // 250 rows are meant to need more than one block; the last key, K249, shows that the tail is
    // copied too.
    for (int i = 0; i < 250; ++i) keys.emplace_back("K" + std::to_string(i));
    auto from = source(keys);
    auto to = std::make_shared<ado::Recordset>();
    ZarVBF::Retrieve copier;
    copier.getData(from, to);
    EXPECT_EQ(to->get("RecordCount").toLong(), 250);
    EXPECT_EQ(column(to, "FKey").back(), "K249");
    // GetData keeps the field's type, whereas GetData1 turns the same field into type 14.
    EXPECT_EQ(typeOf(to, "FAmount"), 131);
    EXPECT_FALSE(copier.busy());
    // The copier moves the source's own cursor and leaves it at the end, so a caller must rewind
    // it before reading again.
    EXPECT_TRUE(from->get("EOF").toBool());
}

TEST_F(Copier, GetData1NumbersRunsOfEqualKeys) {
    // The index rises when a key differs from the one before it, ignoring case: A A a B B A gives
    // 1 1 1 2 2 3, where the last A starts a new run. An unknown field name still yields the runs
    // of FKey, the first field. Two Nulls in a row count as 1 and 2, but a Null after A stays in
    // run 3.
    struct Case {
        const char* key;
        std::vector<Variant> keys;
        std::vector<std::string> index;
        int32_t count;
    } cases[] = {
        {"fkey",
         {Variant("A"), Variant("A"), Variant("a"), Variant("B"), Variant("B"), Variant("A")},
         {"1", "1", "1", "2", "2", "3"},
         3},
        {"NoSuchField", {Variant("x"), Variant("x"), Variant("y")}, {"1", "1", "2"}, 2},
        {"FKey",
         {Variant::null(), Variant::null(), Variant("A"), Variant::null(), Variant("B")},
         {"1", "2", "3", "3", "4"},
         4},
    };
    for (auto& c : cases) {
        auto to = std::make_shared<ado::Recordset>();
        ZarVBF::Retrieve copier;
        copier.getData1(source(c.keys), to, c.key);
        // PrimaryIndex is not among the source's fields; the copier adds it to the target.
        EXPECT_EQ(column(to, "PrimaryIndex"), c.index) << c.key;
        EXPECT_EQ(copier.primaryCount(), c.count) << c.key;
        EXPECT_EQ(typeOf(to, "FAmount"), 14) << "numeric arrives as decimal";
        EXPECT_FALSE(copier.busy());
    }
}

TEST_F(Copier, CancelStopsTheCopyUnderWayOnly) {
    ZarVBF::Retrieve copier;
    // Cancel arrives while GetData1 handles pending work before its first block.
    ui::app().post([&] { copier.cancel(); });
    auto to = std::make_shared<ado::Recordset>();
    // The cancel takes effect at a key boundary, so both rows of A arrive and one group is
    // counted. A caller therefore does not receive half a group.
    copier.getData1(source({Variant("A"), Variant("A"), Variant("B"), Variant("C")}), to, "FKey");
    EXPECT_EQ(column(to, "FKey"), (std::vector<std::string>{"A", "A"})) << "stops before the next key group";
    EXPECT_EQ(copier.primaryCount(), 1);
    EXPECT_FALSE(copier.busy());

    ui::app().post([&] { copier.cancel(); });
    auto stopped = std::make_shared<ado::Recordset>();
    // GetData has no key groups to finish, so the same early cancel leaves the target with no
    // rows.
    copier.getData(source({Variant("A"), Variant("B")}), stopped);
    EXPECT_EQ(stopped->get("RecordCount").toLong(), 0) << "cancelled before its first block";
    EXPECT_FALSE(copier.busy()) << "a cancelled copy ends not busy";

    auto again = std::make_shared<ado::Recordset>();
    // Uses the same copier again: a cancel left standing would stop this copy as well.
    copier.getData(source({Variant("A"), Variant("B")}), again);
    EXPECT_EQ(again->get("RecordCount").toLong(), 2) << "the cancel was for the earlier copy";
    // A cancelled copy is not a failure, so no error dialog may have appeared.
    EXPECT_TRUE(reported.empty());
}

TEST_F(Copier, FailuresEndNotBusyAndARunningCopyIsLeftAlone) {
    ZarVBF::Retrieve copier;
    auto open = source({Variant("A")});
    // The target is already open with its own fields, which makes the copy fail. GetData1 raises
    // that error to its caller; GetData, below, shows it in a dialog and returns.
    EXPECT_NE(automation::errorNumberOf([&] { copier.getData1(source({Variant("A")}), open, "FKey"); }), 0);
    EXPECT_FALSE(copier.busy()) << "a failed GetData1 ends not busy";

    answerErrorDialog();
    copier.getData(source({Variant("A")}), source({Variant("B")}));
    EXPECT_EQ(reported.size(), 1u) << "GetData shows its failure";
    EXPECT_FALSE(copier.busy());

    // A second copy asked for while one runs is refused with 70 and leaves it running.
    answerErrorDialog();
    // Starts at 0, so the check for 70 also fails if the posted work never runs.
    int32_t refused = 0;
    // Posted before the copy starts, this runs inside the getData call below when that handles
    // pending work. That is how a second request can meet a running copy on a single thread.
    ui::app().post([&] {
        refused = automation::errorNumberOf(
            [&] { copier.getData1(source({Variant("x")}), std::make_shared<ado::Recordset>(), "FKey"); });
        // GetData reports its refusal in a dialog, which uses up the answer queued above and makes
        // the second entry in reported.
        copier.getData(source({Variant("x")}), std::make_shared<ado::Recordset>());
        EXPECT_TRUE(copier.busy()) << "the running copy stays busy";
    });
    auto to = std::make_shared<ado::Recordset>();
    copier.getData(source({Variant("A"), Variant("B")}), to);
    EXPECT_EQ(refused, 70);
    EXPECT_EQ(reported.size(), 2u);
    // Both rows arrive, so the refused requests neither stopped the running copy nor added their
    // own row.
    EXPECT_EQ(to->get("RecordCount").toLong(), 2);
    EXPECT_FALSE(copier.busy());
}

TEST_F(ZarVBFTest, ProgressWindowRedrawsWhenTheBarMovesAPixel) {
    std::vector<ZarVBF::ProgressBar::Redraw> redraws;
    // The listener is shared by all bars and refers to the local vector, so it must be removed
    // before this test returns.
    ZarVBF::ProgressBar::setRedrawListener([&](const auto& r) { redraws.push_back(r); });
    {
        ZarVBF::ProgressBar bar;
        bar.setMessage("hidden");
        bar.setValue(50);
        EXPECT_TRUE(redraws.empty()) << "nothing draws while hidden";

        bar.beginProgress({}, std::string("Copying"), 0, 1000);
        EXPECT_TRUE(bar.shown());
        EXPECT_EQ(bar.left(), (ui::screen()->width() - 4500) / 15 / 2 * 15);
        EXPECT_EQ(bar.value(), 0);
        // Showing the window may draw by itself; clearing the list leaves only what the steps
        // cause.
        redraws.clear();
        // On a range of 0 to 1000 a step redraws only if the bar's end reaches another pixel: 3
        // does not, 4 does, 7 adds nothing to 4, and 8 moves on. Going back from 1000 to 0 counts
        // as a move too.
        struct Step {
            double value;
            bool redraws;
        } steps[] = {{3, false}, {4, true}, {7, false}, {8, true}, {1000, true}, {0, true}};
        for (auto& s : steps) {
            // Compares counts before and after, so a step may draw more than once and still pass.
            size_t before = redraws.size();
            bar.setValue(s.value);
            EXPECT_EQ(redraws.size() > before, s.redraws) << s.value;
        }
        EXPECT_EQ(redraws.back().message, "Copying");

        bar.endProgress();
        EXPECT_FALSE(bar.shown());
        // The same bar is started again after endProgress, this time with Max equal to Min.
        bar.beginProgress({}, {}, 10, 10, ZarVBF::ptt_fraction);
        EXPECT_EQ(bar.max(), 100) << "a Max not above Min becomes 100";
        EXPECT_EQ(bar.typex(), ZarVBF::ptt_fraction);
        // The replacement is the fixed value 100 and is not worked out from Min, which is 500
        // here.
        bar.beginProgress({}, {}, 500, 20);
        EXPECT_EQ(bar.max(), 100);
        bar.setValue(-5);  // outside the range: drawn clamped, never refused
        EXPECT_EQ(bar.value(), -5);
    }
    ZarVBF::ProgressBar::setRedrawListener(nullptr);
}

}  // namespace zarvbf_test
