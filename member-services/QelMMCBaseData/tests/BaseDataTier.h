/*
 * Gives the tests their starting points: vipMaintain returns an object with its BaseNumber set,
 * while dict and vec build the nested records and rule lists passed to it.
 */
#pragma once
// VIPMaintain as its callers reach it: created by programmatic identifier
// and called late-bound, on a shop whose login the member tier serves.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "MemberTierFixture.h"
#include "QelMMCBaseData/Registration.h"
#include "ZarVBF/Registration.h"
#include "automation/Registry.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

inline std::shared_ptr<automation::Object> vipMaintain(const char* baseNumber,
                                                       const char* progId = "QelMMCBaseData.VIPMaintain") {
    // A static local, so registration runs once, at the first call, and before CreateObject looks
    // up the identifier.
    static const bool registered = [] {
        QelMMCBaseData::registerClasses();
        // ExistCheck creates its answer object from this library by name.
        ZarVBF::registerClasses();
        return true;
    }();
    (void)registered;
    auto tier = automation::CreateObject(progId);
    tier->let("BaseNumber", baseNumber);
    return tier;
}

inline std::shared_ptr<lumo::Dictionary> dict(
    std::initializer_list<std::pair<const char*, automation::Variant>> entries) {
    auto d = lumo::Dictionary::create();
    for (const auto& [key, value] : entries) d->setItem(key, value);
    return d;
}

inline std::shared_ptr<lumo::Vector> vec(std::initializer_list<std::shared_ptr<lumo::Dictionary>> items) {
    // Items keep the order written and are read back by positions that count from 1.
    auto v = lumo::Vector::create();
    for (const auto& item : items) v->add(automation::Variant(item));
    return v;
}
