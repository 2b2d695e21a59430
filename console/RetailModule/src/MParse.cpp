#include "RetailModule/MParse.h"

#include "automation/CaseInsensitive.h"
#include "automation/Error.h"
#include "automation/Variant.h"
#include "vb/Strings.h"

namespace RetailModule {

namespace {

constexpr const char* Source = "MParse";

size_t findNoCase(std::string_view text, std::string_view what) {
    if (what.empty() || what.size() > text.size()) return std::string_view::npos;
    for (size_t i = 0; i + what.size() <= text.size(); ++i)
        if (automation::iequals(text.substr(i, what.size()), what)) return i;
    return std::string_view::npos;
}

}  // namespace

std::string MParse::cutToken(std::string& rest, std::string_view delimiter) {
    size_t at = findNoCase(rest, delimiter);
    if (at == std::string::npos) {
        std::string all = std::move(rest);
        rest.clear();
        return all;
    }
    std::string head = rest.substr(0, at);
    rest.erase(0, at + delimiter.size());
    return head;
}

std::string MParse::takeKey(std::string& rest) { return vb::Trim(cutToken(rest, "=")); }

std::string MParse::takeValue(std::string& rest) {
    rest = vb::Trim(rest);
    std::string value;
    if (!rest.empty() && rest.front() == '{') {
        rest.erase(0, 1);
        value = cutToken(rest, "}");
        cutToken(rest, ";");  // what stands between the brace and the next ";" is dropped
    } else {
        value = cutToken(rest, ";");
    }
    return vb::Trim(value);
}

bool MParse::parsePropsString(std::string_view text) {
    entries_.clear();
    std::string rest(text);
    for (;;) {
        std::string key = takeKey(rest);
        std::string value = takeValue(rest);
        if (key.empty()) break;
        if (hasKey(key)) automation::raise(automation::err::KeyAlreadyAssociated, Source);
        entries_.emplace_back(std::move(key), std::move(value));
    }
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
