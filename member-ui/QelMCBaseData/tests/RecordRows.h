#pragma once
// Records and row lists as the grids read them, written inline in a test.
#include <initializer_list>
#include <memory>
#include <utility>

#include "automation/Variant.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

inline std::shared_ptr<lumo::Dictionary> record(
    std::initializer_list<std::pair<const char*, automation::Variant>> entries) {
    auto d = lumo::Dictionary::create();
    for (const auto& [k, v] : entries) d->setItem(k, v);
    return d;
}

inline std::shared_ptr<lumo::Vector> rows(std::initializer_list<std::shared_ptr<lumo::Dictionary>> items) {
    auto v = lumo::Vector::create();
    for (const auto& i : items) v->add(automation::Variant(i));
    return v;
}
