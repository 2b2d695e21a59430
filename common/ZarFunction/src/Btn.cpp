/*
 * Publishes the public data fields of Btn to late-bound callers by name. A single template turns a
 * pointer to a field into a getter and a setter, and classInfo gathers those pairs into one table
 * shared by all Btn objects.
 */
#include "ZarFunction/Btn.h"

namespace ZarFunction {

namespace {
// A public field as a read and write property.
template <auto Field, class V>
void field(automation::ClassInfo& info, const char* name) {
    automation::ClassInfo::Member m;
    m.name = name;
    // The lambdas capture nothing: Field is a template argument, so each instantiation has its own
    // pair of accessors. The static_cast relies on this table being handed out by Btn alone.
    m.call = [](automation::Object& o, std::span<automation::Variant>) {
        return automation::Variant(static_cast<Btn&>(o).*Field);
    };
    m.let = [](automation::Object& o, std::span<automation::Variant> indices, const automation::Variant& v) {
        if (!indices.empty()) automation::raise(automation::err::WrongNumberOfArguments, "Btn");
        auto& b = static_cast<Btn&>(o);
        // The conversion runs before the assignment, so a value that cannot be converted leaves
        // the field as it was.
        if constexpr (std::is_same_v<V, std::string>) b.*Field = v.toString();
        else if constexpr (std::is_same_v<V, bool>) b.*Field = v.toBool();
        else b.*Field = v.toLong();
    };
    info.add(std::move(m));
}
}  // namespace

const automation::ClassInfo& Btn::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("Btn");
        field<&Btn::Top, int32_t>(i, "Top");
        field<&Btn::Left, int32_t>(i, "Left");
        field<&Btn::ISBtn, int32_t>(i, "ISBtn");
        field<&Btn::ToolTip, std::string>(i, "ToolTip");
        field<&Btn::FPicture, std::string>(i, "FPicture");
        field<&Btn::SPicture, std::string>(i, "SPicture");
        field<&Btn::opt, int32_t>(i, "opt");
        field<&Btn::ID, int32_t>(i, "ID");
        field<&Btn::BLoad, bool>(i, "BLoad");
        return i;
    }();
    return info;
}

}  // namespace ZarFunction
