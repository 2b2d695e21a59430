// The result carriers: ReturnCollection and Relevancy.
#include "Fixture.h"
#include "ZarVBF/Relevancy.h"
#include "ZarVBF/ReturnCollection.h"

namespace zarvbf_test {

using ZarVBF::Relevancy;
using ZarVBF::ReturnCollection;

using Carriers = ZarVBFTest;

// Checks two objects that carry results between callers, ReturnCollection and Relevancy, mostly by
// member name as late-bound code would use them. A let stores a value and a set stores an object
// reference, and several checks turn on that difference. Events run their listeners inside the
// firing call, so results can be checked straight after it. The carrier's lifetime matters as
// well: letting go of the last reference closes the form it still holds.
TEST_F(Carriers, ReturnCollectionStartsEmptyAndKeepsWhatIsWritten) {
    auto rc = automation::CreateObject("ZarVBF.ReturnCollection");
    EXPECT_FALSE(rc->get("Modified").toBool());
    EXPECT_FALSE(rc->get("ReturnOK").toBool());
    EXPECT_EQ(rc->get("ErrorCode").toLong(), 0);
    EXPECT_TRUE(rc->get("ReturnValue").isEmpty());
    EXPECT_TRUE(rc->get("ReturnObject").isNothing());
    EXPECT_TRUE(rc->get("ReturnObject1").isNothing());
    EXPECT_TRUE(rc->get("LoadForm").isNothing());
    // Converting the object to a Boolean reads its default member, so the same expression turns
    // True once Modified is set below.
    EXPECT_FALSE(Variant(rc).toBool()) << "the carrier's value is Modified";

    rc->let("Modified", Variant(true));
    EXPECT_TRUE(Variant(rc).toBool());
    rc->let("ReturnOK", Variant(true));
    rc->let("ErrorCode", Variant(-7000));
    EXPECT_TRUE(rc->get("ReturnOK").toBool());
    EXPECT_EQ(rc->get("ErrorCode").toLong(), -7000);

    // ReturnValue holds a number, a text or an object.
    rc->let("ReturnValue", Variant(3));
    EXPECT_EQ(rc->get("ReturnValue").toLong(), 3);
    rc->let("ReturnValue", Variant("VIP001"));
    EXPECT_EQ(rc->get("ReturnValue").toString(), "VIP001");
    auto card = std::make_shared<automation::DynamicObject>("Dictionary");
    // The default member gives the object a plain value, which the let further down needs in order
    // to have something to take.
    card->property("Item", Variant("by value")).defaultMember("Item");
    // A set keeps the reference itself, so the very same object comes back. The let after it
    // stores the text "by value" instead.
    rc->set("ReturnValue", Variant(card));
    EXPECT_EQ(rc->get("ReturnValue").obj(), card);
    rc->let("ReturnValue", Variant(card));
    EXPECT_EQ(rc->get("ReturnValue").toString(), "by value") << "a value assignment takes the object's value";

    // A second, different object shows that the two object members do not share one slot.
    auto other = std::make_shared<automation::DynamicObject>("Vector");
    rc->set("ReturnObject", Variant(card));
    rc->set("ReturnObject1", Variant(other));
    EXPECT_EQ(rc->get("ReturnObject").obj(), card);
    EXPECT_EQ(rc->get("ReturnObject1").obj(), other);
}

TEST_F(Carriers, FireChangedReachesEveryListenerAndChangesNothing) {
    auto rc = ReturnCollection::create();
    // Firing without listeners must simply return.
    rc->fireChanged();  // nobody listens

    std::vector<std::string> heard;
    // The event has no arguments; it only says that something changed, and a listener has to read
    // the carrier to learn what.
    rc->events().connect("Changed", [&](std::span<Variant> args) {
        EXPECT_TRUE(args.empty());
        heard.push_back("grid");
    });
    auto sink = std::make_shared<automation::DynamicObject>("frmList");
    // The handler's name is the prefix given to connectSink followed by the event name: "rc_" and
    // "Changed".
    sink->on("rc_Changed", [&](std::span<Variant>) {
        heard.push_back("list");
        return Variant();
    });
    rc->events().connectSink(sink, "rc_");
    rc->call("FireChanged");
    // Listeners are called in the order in which they were connected, whether function or sink.
    EXPECT_EQ(heard, (std::vector<std::string>{"grid", "list"}));
    // Firing does not mark the carrier as modified; a caller that wants that must set Modified
    // itself.
    EXPECT_FALSE(rc->modified());
}

TEST_F(Carriers, TheHeldFormIsClosedWhenTheCarrierGoes) {
    auto first = std::make_shared<ui::Form>("frmFirst");
    auto second = std::make_shared<ui::Form>("frmSecond");
    // Counting unloads per form tells a form that was closed from one that was merely let go.
    int firstUnloads = 0, secondUnloads = 0;
    first->onUnload([&](bool&) { ++firstUnloads; });
    second->onUnload([&](bool&) { ++secondUnloads; });
    first->show();
    second->show();
    {
        // The block ends the carrier's life: rc is its only reference, so the held form is closed
        // at the closing brace.
        auto rc = ReturnCollection::create();
        rc->set("LoadForm", Variant(first));
        // The assignment raises no error and leaves the earlier form in place.
        rc->set("LoadForm", Variant(std::make_shared<automation::DynamicObject>("NotAForm")));
        EXPECT_EQ(rc->get("LoadForm").obj(), first) << "an object that is no form is ignored";
        // Replacing a form gives up responsibility for it: first stays loaded, and only second is
        // closed with the carrier.
        rc->set("LoadForm", Variant(second));
        EXPECT_TRUE(first->isLoaded()) << "a replaced form is only released";
    }
    EXPECT_EQ(firstUnloads, 0);
    EXPECT_EQ(secondUnloads, 1);
    EXPECT_FALSE(second->isLoaded());
    EXPECT_TRUE(first->isLoaded());

    // Nothing held, a form already closed, a form failing while it closes:
    // the carrier goes without an error.
    EXPECT_NO_THROW(ReturnCollection::create());
    // The form was already unloaded when the first carrier went, so this one holds a form with
    // nothing left to close.
    EXPECT_NO_THROW({
        auto rc = ReturnCollection::create();
        rc->setLoadForm(second);  // unloaded above
    });
    auto failing = std::make_shared<ui::Form>("frmFailing");
    // The error is raised while the form is asked to close, which happens as the carrier is
    // destroyed. It has to be swallowed there, because an exception that escapes a destructor ends
    // the program.
    failing->onQueryUnload([](bool&, int) { automation::raise(91, "frmFailing"); });
    failing->show();
    EXPECT_NO_THROW({
        auto rc = ReturnCollection::create();
        rc->setLoadForm(failing);
    });
    auto rc = ReturnCollection::create();
    rc->setLoadForm(first);
    // Setting Nothing takes the form back from the carrier without closing it, so the reset that
    // follows leaves it open.
    rc->set("LoadForm", Variant::nothing());
    EXPECT_TRUE(rc->get("LoadForm").isNothing());
    rc.reset();
    EXPECT_TRUE(first->isLoaded()) << "a released form stays open";
}

TEST_F(Carriers, RelevancyCallBackAnswers) {
    // stored is what the listener writes into the event's second argument, result is what the
    // caller's ByRef variable holds afterwards, and returned is the value of the call itself.
    struct Case {
        std::optional<Variant> stored;  // nothing: no listener
        bool result;
        bool returned;
    };
    // Only 0 and -1, or False and True, count as an answer and make the call return True. The 5 is
    // neither, so it ends like no listener at all: the result is True and the call returns False.
    const Case cases[] = {
        {std::nullopt, true, false}, {Variant(false), false, true}, {Variant(true), true, true},
        {Variant(0), false, true},   {Variant(-1), true, true},     {Variant(5), true, false},
    };
    for (const auto& c : cases) {
        auto rel = Relevancy::create();
        // The listener captures this string by reference; both belong to one pass of the loop, as
        // does rel.
        std::string asked;
        if (c.stored)
            rel->events().connect("CallBack", [&](std::span<Variant> a) {
                asked = a[0].toString();
                EXPECT_EQ(a[1].toLong(), 1) << "the answer starts as neither True nor False";
                // Writing to the argument changes the caller's value, which is how the answer
                // travels back.
                a[1] = *c.stored;
            });
        // Starts as False, so the True expected without a listener must have been written by the
        // call.
        Variant result(false);
        Variant returned = rel->call("FireCallBack", "保存吗?", automation::byRef(result));
        EXPECT_EQ(result.toBool(), c.result);
        EXPECT_EQ(returned.toBool(), c.returned);
        if (c.stored) {
            EXPECT_EQ(asked, "保存吗?");
        }
    }
}

TEST_F(Carriers, RelevancyCloneAndCopyFrom) {
    auto rel = automation::CreateObject("ZarVBF.Relevancy");
    // One object serves for all three object members, as only its identity is compared.
    auto edited = std::make_shared<automation::DynamicObject>("Card");
    rel->let("Tag", Variant("card"));
    rel->let("MultiEdit", Variant(true));
    rel->let("Position", Variant(3));
    rel->let("Count", Variant(9));
    rel->let("ObjectID", Variant(50));
    rel->set("EditObject", Variant(edited));
    rel->let("Modified", Variant(true));
    rel->set("ReturnObject", Variant(edited));
    rel->let("ReturnValue", Variant(7));
    rel->let("ReturnOK", Variant(true));
    rel->let("CallBackValue", Variant(2));
    rel->set("CallBackObject", Variant(edited));

    // Clone makes an independent carrier but shares the objects in it: changing the copy's Tag
    // leaves rel alone, while EditObject is the same object in both.
    auto copy = rel->call("Clone").obj();
    copy->let("Tag", Variant("changed"));
    EXPECT_EQ(rel->get("Tag").toString(), "card");
    EXPECT_EQ(copy->get("EditObject").obj(), edited);
    for (const char* m :
         {"MultiEdit", "Position", "Count", "ObjectID", "Modified", "ReturnValue", "ReturnOK", "CallBackValue"})
        EXPECT_TRUE(copy->get(m).sameAs(rel->get(m))) << m;
    // The number must remain a Long; a copy made by way of text could still look right when
    // converted.
    EXPECT_EQ(copy->get("ReturnValue").type(), automation::VarType::Long);

    // Copying from a new carrier must overwrite each member set above, including the objects with
    // Nothing. A member that CopyFrom missed would keep its old value and fail below.
    Variant fresh(automation::CreateObject("ZarVBF.Relevancy"));
    rel->call("CopyFrom", automation::byRef(fresh));
    EXPECT_EQ(rel->get("Tag").toString(), "");
    EXPECT_FALSE(rel->get("MultiEdit").toBool());
    EXPECT_EQ(rel->get("Position").toLong(), 0);
    EXPECT_EQ(rel->get("Count").toLong(), 0);
    EXPECT_EQ(rel->get("ObjectID").toLong(), 0);
    EXPECT_TRUE(rel->get("EditObject").isNothing());
    EXPECT_TRUE(rel->get("ReturnObject").isNothing());
    EXPECT_TRUE(rel->get("CallBackObject").isNothing());
    EXPECT_EQ(rel->get("ReturnValue").toLong(), 0);
    EXPECT_FALSE(rel->get("ReturnOK").toBool());
    EXPECT_EQ(rel->get("CallBackValue").toLong(), 0);
}

}  // namespace zarvbf_test
