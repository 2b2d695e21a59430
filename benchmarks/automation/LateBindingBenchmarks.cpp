// The cost of a late-bound call (by member name, and by a DispId looked up
// once) against the same call made directly in C++.
#include <benchmark/benchmark.h>

#include "automation/ClassInfo.h"
#include "automation/Object.h"

using namespace automation;

namespace {

class Adder : public Object {
public:
    const ClassInfo& classInfo() const override {
        // Built on the first call and shared by all Adder objects afterwards, so the loops do not
        // pay for building the member table on each call.
        static const ClassInfo info = ClassInfo::build<Adder>("Adder", [](auto& c) {
            // The default member is what gives LateBoundDefaultMember a number to read from the
            // object.
            c.property("Total", &Adder::total).asDefault();
            c.method("Add", &Adder::add);
            c.method("Describe", &Adder::describe);
        });
        return info;
    }
    // Kept out of line so that DirectCall times a real call; inlined, the addition could merge
    // into the loop and leave no fair base for the late-bound figures.
    [[gnu::noinline]] int32_t add(int32_t a, int32_t b) {
        total_ += a + b;
        return total_;
    }
    std::string describe(const std::string& prefix) const { return prefix + "total"; }
    int32_t total() const { return total_; }

private:
    int32_t total_ = 0;
};

void DirectCall(benchmark::State& state) {
    auto a = std::make_shared<Adder>();
    for (auto _ : state) benchmark::DoNotOptimize(a->add(1, 2));
}
BENCHMARK(DirectCall);

void LateBoundByName(benchmark::State& state) {
    ObjectPtr o = std::make_shared<Adder>();
    for (auto _ : state) benchmark::DoNotOptimize(o->call("Add", 1, 2));
}
BENCHMARK(LateBoundByName);

void LateBoundByDispId(benchmark::State& state) {
    ObjectPtr o = std::make_shared<Adder>();
    // Looked up once, before the loop, so that only invoke is timed; the name is registered as
    // "Add", so the lookup must ignore case.
    DispId id = o->idOfName("add");
    for (auto _ : state) {
        // Made anew each pass, so wrapping the two numbers as Variants is part of the measured
        // cost.
        Variant args[] = {Variant(1), Variant(2)};
        benchmark::DoNotOptimize(o->invoke(id, CallType::Method, args));
    }
}
BENCHMARK(LateBoundByDispId);

void LateBoundTextArgument(benchmark::State& state) {
    ObjectPtr o = std::make_shared<Adder>();
    // Carries text both ways: "the " goes in and "the total" comes back.
    for (auto _ : state) benchmark::DoNotOptimize(o->call("Describe", "the "));
}
BENCHMARK(LateBoundTextArgument);

void LateBoundDefaultMember(benchmark::State& state) {
    // The Variant holds an object, not a number, so toLong has to go through Total, which stays 0
    // here because add is never called.
    Variant v(ObjectPtr(std::make_shared<Adder>()));
    for (auto _ : state) benchmark::DoNotOptimize(v.toLong());
}
BENCHMARK(LateBoundDefaultMember);

}  // namespace
