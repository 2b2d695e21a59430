// Record dictionary lookups: hits, misses and keys written in another
// letter case, typed from C++ and late-bound through Item, on a record of
// 40 fields and on a dictionary of 5000 rows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "lumo/Dictionary.h"

using automation::Variant;
using lumo::Dictionary;

namespace {

// Stores size numbered fields, FField0 up to FField(size-1), each holding its own index, and then
// FName as one more entry, so Arg(40) searches 41 keys and Arg(5000) searches 5001.
std::shared_ptr<Dictionary> makeDictionary(int size) {
    auto d = Dictionary::create();
    for (int i = 0; i < size; ++i) d->setItem("FField" + std::to_string(i), i);
    d->setItem("FName", "会员");
    return d;
}

void DictionaryHit(benchmark::State& state) {
    auto d = makeDictionary(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(d->find("FName"));
}
BENCHMARK(DictionaryHit)->Arg(40)->Arg(5000);

void DictionaryMiss(benchmark::State& state) {
    auto d = makeDictionary(static_cast<int>(state.range(0)));
    // FMissing is never stored but starts with F like the stored keys.
    for (auto _ : state) benchmark::DoNotOptimize(d->find("FMissing"));
}
BENCHMARK(DictionaryMiss)->Arg(40)->Arg(5000);

void DictionaryOtherCase(benchmark::State& state) {
    auto d = makeDictionary(static_cast<int>(state.range(0)));
    // The stored key is FName, so this differs from DictionaryHit only in the case of the letters.
    for (auto _ : state) benchmark::DoNotOptimize(d->find("fNAME"));
}
BENCHMARK(DictionaryOtherCase)->Arg(40)->Arg(5000);

void DictionaryItemCopy(benchmark::State& state) {
    auto d = makeDictionary(40);
    for (auto _ : state) benchmark::DoNotOptimize(d->item("FField7"));
}
BENCHMARK(DictionaryItemCopy);

void DictionaryLateBoundItem(benchmark::State& state) {
    auto d = makeDictionary(40);
    // Going through the base class makes get resolve "Item" by name at run time; the key's case
    // differs from the stored FField7 as well.
    automation::Object& o = *d;
    for (auto _ : state) benchmark::DoNotOptimize(o.get("Item", "ffield7"));
}
BENCHMARK(DictionaryLateBoundItem);

void DictionaryFill(benchmark::State& state) {
    std::vector<std::string> keys;
    // The keys are built before the loop so that joining their text is not timed.
    for (int i = 0; i < 40; ++i) keys.push_back("FField" + std::to_string(i));
    for (auto _ : state) {
        // A new dictionary each pass, so its construction and destruction are timed with the 40
        // insertions.
        Dictionary d;
        for (int i = 0; i < 40; ++i) d.setItem(keys[static_cast<size_t>(i)], i);
        benchmark::DoNotOptimize(d.count());
    }
}
BENCHMARK(DictionaryFill);

}  // namespace
