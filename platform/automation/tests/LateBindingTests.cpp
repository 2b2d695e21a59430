#include <gtest/gtest.h>

#include "automation/ClassInfo.h"
#include "automation/DynamicObject.h"
#include "automation/ErrorNumberOf.h"
#include "automation/Registry.h"

using namespace automation;

namespace {

class Counter : public Object {
public:
    const ClassInfo& classInfo() const override {
        static const ClassInfo info = ClassInfo::build<Counter>("Counter", [](auto& c) {
            c.property("Value", &Counter::value, &Counter::setValue).asDefault();
            c.method("Add", &Counter::add);
            c.method("Swap", &Counter::swap);
            c.method("Describe", &Counter::describe);
            c.method("Bump", &Counter::bump);
            c.property("Item", &Counter::item, &Counter::setItem);
            c.objectProperty("Partner", &Counter::partner, &Counter::setPartner);
        });
        return info;
    }

    int32_t value() const { return value_; }
    void setValue(int32_t v) { value_ = v; }
    // Adds `by` (1 when left out) and reports whether the limit was passed.
    bool add(std::optional<int32_t> by, const Variant& limit) {
        value_ += by.value_or(1);
        events().raiseValues("Changed", value_);
        return !limit.isMissing() && value_ > limit.toLong();
    }
    void swap(Variant& other) {
        Variant old = other;
        other = Variant(value_);
        value_ = old.toLong();
    }
    std::string describe(std::string_view prefix) const { return std::string(prefix) + std::to_string(value_); }
    void bump(int32_t& n) { n += 10; }
    std::string item(int32_t i) const { return "item" + std::to_string(i); }
    void setItem(int32_t i, std::string v) { lastItem_ = std::to_string(i) + "=" + v; }
    std::shared_ptr<Counter> partner() const { return partner_; }
    void setPartner(std::shared_ptr<Counter> p) { partner_ = std::move(p); }

    std::string lastItem_;

private:
    int32_t value_ = 0;
    std::shared_ptr<Counter> partner_;
};

// Replaces its base's Value, with a Let of its own and as the default member,
// and adds a member after the base's.
class Gauge : public Counter {
public:
    const ClassInfo& classInfo() const override {
        static const ClassInfo info = [this] {
            ClassInfo i("Gauge");
            i.inherit(Counter::classInfo());
            ClassBuilder<Gauge> c(i);
            c.property("Value", &Gauge::level, &Gauge::setLevel).asDefault();
            c.property("Unit", &Gauge::unit);
            return i;
        }();
        return info;
    }

    int32_t level() const { return level_; }
    void setLevel(int32_t v) { level_ = v * 100; }
    std::string unit() const { return "%"; }

    int32_t level_ = 0;
};

}  // namespace

TEST(LateBinding, CreatedByEitherProgIdInAnyCase) {
    Registry::Override scope;
    scope.add("QelTest.Counter", [] { return std::make_shared<Counter>(); });
    scope.add("ZarTest.Counter", [] { return std::make_shared<Counter>(); });

    ObjectPtr a = CreateObject("qeltest.COUNTER");
    ObjectPtr b = CreateObject("ZARTEST.counter");
    EXPECT_EQ(a->className(), "Counter");
    EXPECT_NE(a, b);
    EXPECT_EQ(automation::errorNumberOf([] { CreateObject("Nobody.Here"); }), err::CannotCreateObject);
}

TEST(LateBinding, OptionalByRefAndDefaultMember) {
    auto c = std::make_shared<Counter>();
    Object& o = *c;

    EXPECT_FALSE(o.call("add").toBool());       // optional `by` left out: 1
    EXPECT_TRUE(o.call("ADD", 5, 3).toBool());  // 6 > 3
    EXPECT_EQ(Variant(c).toLong(), 6);          // default member
    EXPECT_EQ(o.get("value").toLong(), 6);

    Variant other(42);
    o.call("Swap", byRef(other));
    EXPECT_EQ(other.toLong(), 6);
    EXPECT_EQ(c->value(), 42);

    Variant n(1);
    o.call("Bump", byRef(n));  // a typed by-reference parameter comes back too
    EXPECT_EQ(n.toLong(), 11);

    EXPECT_EQ(o.call("Describe", "v=").str(), "v=42");
    EXPECT_EQ(automation::errorNumberOf([&] { o.call("Describe"); }), err::ArgumentNotOptional);
    EXPECT_EQ(automation::errorNumberOf([&] { o.call("Describe", "a", "b"); }), err::WrongNumberOfArguments);
    EXPECT_EQ(automation::errorNumberOf([&] { o.call("NoSuchThing"); }), err::MemberNotSupported);

    o.let("Value", Variant("7"));
    EXPECT_EQ(c->value(), 7);
    EXPECT_EQ(o.get("Item", 3).str(), "item3");
    Variant args[] = {Variant(2), Variant("two")};
    o.invokeByName("Item", CallType::Let, args);
    EXPECT_EQ(c->lastItem_, "2=two");
    // An assignment without its index, or with too many, is refused.
    EXPECT_EQ(automation::errorNumberOf([&] { o.let("Item", Variant("x")); }), err::ArgumentNotOptional);
    Variant three[] = {Variant(1), Variant(2), Variant("x")};
    EXPECT_EQ(automation::errorNumberOf([&] { o.invokeByName("Item", CallType::Let, three); }),
              err::WrongNumberOfArguments);
    EXPECT_EQ(c->lastItem_, "2=two");

    auto p = std::make_shared<Counter>();
    o.set("Partner", Variant(p));
    EXPECT_EQ(c->partner(), p);
    EXPECT_EQ(automation::errorNumberOf([&] { o.set("Partner", Variant(std::make_shared<DynamicObject>())); }),
              err::TypeMismatch);
}

TEST(LateBinding, DerivedClassReplacesABaseMemberInItsPlace) {
    auto g = std::make_shared<Gauge>();
    Object& o = *g;

    o.let("Value", Variant(3));
    EXPECT_EQ(g->level_, 300);
    EXPECT_EQ(g->value(), 0);
    EXPECT_EQ(Variant(g).toLong(), 300);  // the default member is the replaced Value
    EXPECT_EQ(o.get("Unit").str(), "%");
    // The base's last member keeps its own Set.
    auto p = std::make_shared<Counter>();
    o.set("Partner", Variant(p));
    EXPECT_EQ(g->partner(), p);
    EXPECT_EQ(g->level_, 300);
}

TEST(LateBinding, EventsReachEveryListenerWithByRefArguments) {
    auto c = std::make_shared<Counter>();
    std::vector<int> seen;
    c->events().connect("changed", [&](std::span<Variant> a) { seen.push_back(a[0].toLong()); });
    int second = c->events().connect("Changed", [&](std::span<Variant> a) { seen.push_back(-a[0].toLong()); });
    c->add(2, Variant::missing());
    EXPECT_EQ(seen, (std::vector<int>{2, -2}));
    c->events().disconnect(second);
    c->add(1, Variant::missing());
    EXPECT_EQ(seen.size(), 3u);

    // A listener can change a by-reference argument (a Cancel flag).
    EventSource src;
    src.connect("QueryUnload", [](std::span<Variant> a) { a[0] = Variant(true); });
    Variant cancel(false);
    src.raise("QueryUnload", std::span<Variant>(&cancel, 1));
    EXPECT_TRUE(cancel.toBool());

    // A late-bound sink gets the events it has members for.
    auto sink = std::make_shared<DynamicObject>("Sink");
    int got = 0;
    sink->on("obj_Changed", [&](std::span<Variant> a) {
        got = a[0].toLong();
        return Variant();
    });
    c->events().connectSink(sink, "obj_");
    c->add(5, Variant::missing());
    EXPECT_EQ(got, 8);
}

TEST(LateBinding, MonitorSeesNestedCallsOnce) {
    struct Recorder : CallMonitor {
        std::vector<std::string> log;
        void methodEnter(Object&, std::string_view m) override { log.push_back("enter " + std::string(m)); }
        void methodLeave(Object&, std::string_view m, bool failed) override {
            log.push_back(std::string(failed ? "fail " : "leave ") + std::string(m));
        }
    };
    auto rec = std::make_shared<Recorder>();
    auto c = std::make_shared<Counter>();
    c->attachMonitor(rec);
    c->call("Add", 1);
    {
        // A typed member opening its own scope inside the dispatcher's scope counts once.
        CallScope outer(*c, "Describe");
        CallScope inner(*c, "Describe");
    }
    EXPECT_EQ(automation::errorNumberOf([&] { c->call("Describe"); }), err::ArgumentNotOptional);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter Add", "leave Add", "enter Describe", "leave Describe",
                                                  "enter Describe", "fail Describe"}));
}

TEST(LateBinding, CallsMadeByTheMonitorAreNotReported) {
    // A monitor that reads a property of the called object while it handles
    // the entry (as a unit-of-work monitor reads TransMode) sees only the
    // caller's call, not its own read.
    struct Reader : CallMonitor {
        std::vector<std::string> log;
        void methodEnter(Object& o, std::string_view m) override {
            log.push_back("enter " + std::string(m) + " at " + o.get("Value").toString());
        }
        void methodLeave(Object& o, std::string_view m, bool) override {
            log.push_back("leave " + std::string(m) + " at " + o.get("Value").toString());
        }
    };
    auto rec = std::make_shared<Reader>();
    auto c = std::make_shared<Counter>();
    c->attachMonitor(rec);
    c->call("Add", 2);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter Add at 0", "leave Add at 2"}));
}

TEST(LateBinding, DynamicObjectRecordsCalls) {
    auto d = std::make_shared<DynamicObject>("Stand");
    d->property("Caption", Variant("x")).on("Run", [](std::span<Variant> a) { return Variant(a.size() == 2); });
    d->defaultMember("Caption");
    EXPECT_TRUE(d->call("run", 1, 2).toBool());
    d->let("caption", Variant("y"));
    EXPECT_EQ(Variant(ObjectPtr(d)).toString(), "y");
    ASSERT_EQ(d->callsOf("Run").size(), 1u);
    EXPECT_EQ(d->callsOf("Run")[0].args[1].toLong(), 2);
}

TEST(LateBinding, ListenersChangedWhileAnEventRuns) {
    // A listener that disconnects another (a form unloading a control whose
    // handler would touch it) keeps that one from running in the same event;
    // a listener connected meanwhile waits for the next event.
    EventSource src;
    std::vector<std::string> ran;
    int second = 0;
    src.connect("Click", [&](std::span<Variant>) {
        ran.push_back("first");
        src.disconnect(second);
        src.connect("Click", [&](std::span<Variant>) { ran.push_back("late"); });
    });
    second = src.connect("Click", [&](std::span<Variant>) { ran.push_back("second"); });
    src.raise("Click");
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    src.raise("Click");
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "first", "late"}));

    // disconnectAll from inside a listener stops the rest as well.
    EventSource all;
    int calls = 0;
    all.connect("Tick", [&](std::span<Variant>) {
        ++calls;
        all.disconnectAll();
    });
    all.connect("Tick", [&](std::span<Variant>) { ++calls; });
    all.raise("Tick");
    EXPECT_EQ(calls, 1);

    // The source may go away with its owner while its event runs.
    auto owner = std::make_shared<Counter>();
    owner->events().connect("Changed", [&](std::span<Variant>) { owner.reset(); });
    owner->events().connect("Changed", [&](std::span<Variant>) { ++calls; });
    std::shared_ptr<Counter> keep = owner;
    keep->events().raiseValues("Changed", 1);
    EXPECT_EQ(calls, 2);
}

TEST(LateBinding, MonitoredObjectReleasedDuringItsOwnCall) {
    // The last holder lets go of the object while its member runs (a form
    // that releases its middle-tier object from an event of that object):
    // the monitor still sees the leave, on a live object.
    struct Recorder : CallMonitor {
        std::vector<std::string> log;
        void methodEnter(Object&, std::string_view m) override { log.push_back("enter " + std::string(m)); }
        void methodLeave(Object& o, std::string_view m, bool) override {
            log.push_back("leave " + std::string(m) + " " + o.className());
        }
    };
    auto rec = std::make_shared<Recorder>();
    auto holder = std::make_shared<std::shared_ptr<Counter>>(std::make_shared<Counter>());
    (*holder)->attachMonitor(rec);
    (*holder)->events().connect("Changed", [holder](std::span<Variant>) { holder->reset(); });
    Object* raw = holder->get();
    raw->call("Add", 1);
    EXPECT_EQ(*holder, nullptr);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter Add", "leave Add Counter"}));
}

namespace {
Registry::Factory counterOf(int32_t value) {
    return [value] {
        auto c = std::make_shared<Counter>();
        c->setValue(value);
        return std::static_pointer_cast<Object>(c);
    };
}
int32_t madeBy(const Registry& registry, std::string_view progId) {
    return static_cast<int32_t>(registry.create(progId)->get("Value").toLong());
}
}  // namespace

// Creating by a name already asked for must still find what is registered
// under it now: a class put there again, a removal, a stand-in and its end.
TEST(LateBinding, WhatANameStandsForNowIsWhatItCreates) {
    Registry registry;
    registry.add("Test.Kind", counterOf(1));
    EXPECT_EQ(madeBy(registry, "Test.Kind"), 1);
    EXPECT_EQ(madeBy(registry, "Test.Kind"), 1);

    registry.add("Test.Kind", counterOf(2));
    EXPECT_EQ(madeBy(registry, "Test.Kind"), 2);
    EXPECT_EQ(madeBy(registry, "TEST.kind"), 2);

    {
        Registry::Override scope(registry);
        scope.add("test.KIND", counterOf(3));
        EXPECT_EQ(madeBy(registry, "Test.Kind"), 3);
    }
    EXPECT_EQ(madeBy(registry, "Test.Kind"), 2);

    // Another registry's class under the same name is its own.
    Registry other;
    other.add("Test.Kind", counterOf(4));
    EXPECT_EQ(madeBy(other, "Test.Kind"), 4);
    EXPECT_EQ(madeBy(registry, "Test.Kind"), 2);

    registry.remove("Test.Kind");
    EXPECT_EQ(automation::errorNumberOf([&] { registry.create("Test.Kind"); }), err::CannotCreateObject);
    EXPECT_FALSE(registry.contains("Test.Kind"));

    // A global object taken out of the registry is not kept alive by it.
    std::weak_ptr<Object> global;
    {
        auto instance = std::make_shared<Counter>();
        global = instance;
        registry.addGlobal("Test.Global", instance);
    }
    EXPECT_EQ(registry.create("Test.Global").get(), global.lock().get());
    registry.remove("Test.Global");
    EXPECT_TRUE(global.expired());
}
