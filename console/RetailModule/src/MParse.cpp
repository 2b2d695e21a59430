/*
 * Turns a property string into an ordered list of key and value pairs by way of the host's login
 * reader, then answers lookups by scanning that list without regard to case. A parse replaces the
 * previous list, and a lookup of an absent key raises, so a string has to be parsed first.
 */
#include "RetailModule/MParse.h"

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "automation/Variant.h"
#include "host/LoginProperties.h"

namespace RetailModule {

namespace {
constexpr const char* Source = "MParse";
}  // namespace

bool MParse::parsePropsString(std::string_view text) {
    entries_.clear();
    host::LoginProperties::readEntries(text, [this](std::string_view key, std::string_view value) {
        // Raising here leaves the entries stored so far: "A=1;B=2;a=3" stops at "a" with A and B
        // kept.
        if (hasKey(key)) automation::raise(automation::err::KeyAlreadyAssociated, Source);
        entries_.emplace_back(std::string(key), std::string(value));
    });
    return true;
}

bool MParse::hasKey(std::string_view key) const {
    for (const auto& e : entries_)
        if (automation::iequals(e.first, key)) return true;
    return false;
}

std::string MParse::getPropValue(std::string_view key) const {
    for (const auto& e : entries_)
        if (automation::iequals(e.first, key)) return e.second;
    automation::raise(automation::err::InvalidCall, Source);
}

int16_t MParse::getUserID() const { return automation::Variant(getPropValue("UserID")).toInteger(); }

bool isAllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (unsigned char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace RetailModule
