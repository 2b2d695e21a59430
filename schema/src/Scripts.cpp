/*
 * Turns the embedded script tables into Script lists, one per kind of database. Each list is built
 * on the first call of its accessor and kept until the program ends, so callers may hold the
 * reference; the scripts keep their embedded order.
 */
#include "schema/Scripts.h"

#include "EmbeddedScripts.h"

namespace schema {
namespace {

std::vector<Script> toScripts(const std::vector<detail::EmbeddedScript>& embedded) {
    std::vector<Script> scripts;
    scripts.reserve(embedded.size());
    for (const auto& script : embedded) scripts.push_back({script.name, script.text});
    return scripts;
}

}  // namespace

const std::vector<Script>& accountSetScripts() {
    static const std::vector<Script> scripts = toScripts(detail::kAccountSetScripts);
    return scripts;
}

const std::vector<Script>& headOfficeScripts() {
    static const std::vector<Script> scripts = toScripts(detail::kHeadOfficeScripts);
    return scripts;
}

const std::vector<Script>& accountControlScripts() {
    static const std::vector<Script> scripts = toScripts(detail::kAccountControlScripts);
    return scripts;
}

}  // namespace schema
