/*
 * Each lookup turns its loosely typed arguments into a host::PickerRequest (source, search text,
 * filter, several or one) and hands it to pick, which runs the picker over the current account
 * set. The lookups differ in their source and in the optional arguments they heed. Several records
 * can be chosen through ItemLookup alone. The object keeps no state between calls, so their order
 * does not matter.
 */
#include "hostui/GLView.h"

#include "Picker.h"
#include "ado/Connection.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "lumo/Dictionary.h"

namespace hostui {
namespace {

// An entry of an options dictionary, Empty when there is none.
automation::Variant option(const automation::Variant& options, const char* key) {
    // Options that were left out, are Nothing or are some other kind of object all give Empty, so
    // the lookups pass their argument on without a check of their own.
    if (!options.isObject() || options.isNothing()) return {};
    if (auto dict = std::dynamic_pointer_cast<lumo::Dictionary>(options.obj())) return dict->item(key);
    return {};
}

automation::ObjectPtr pick(host::PickerRequest request) { return runPicker(host::AccountSet::openCurrent(), request); }

}  // namespace

automation::ObjectPtr GLView::itemLookup(int32_t itemClass, const automation::Variant& search,
                                         const automation::Variant& filter, const automation::Variant& options) {
    auto source = host::LookupSources::itemClass(itemClass);
    // This must come before the request is built, which reads *source; the caller gets the error
    // before a picker is run.
    if (!source)
        automation::raise(automation::err::InvalidCall, "QelCorvGLView.GLView.ItemLookup",
                          "There is no picker for the item class " + std::to_string(itemClass) + ".");
    host::PickerRequest request{*source, searchText(search), searchText(filter), false};
    // The argument wins over the option: with search "01" and the option "02" the picker gets
    // "01".
    if (request.search.empty()) request.search = searchText(option(options, "Search"));
    auto multi = option(options, "MultiSlt");
    // The test for Empty comes first, so an absent option means a single choice and toBool is not
    // asked of a missing value.
    request.multiSelect = !multi.isEmptyOrNull() && multi.toBool();
    return pick(request);
}

automation::ObjectPtr GLView::subMesLookup(int32_t typeId, const automation::Variant& search,
                                           const automation::Variant& filter) {
    return pick(
        host::PickerRequest{host::LookupSources::subMessages(typeId), searchText(search), searchText(filter), false});
}

automation::ObjectPtr GLView::unitLookup(int32_t unitGroupId, const automation::Variant& search) {
    return pick(host::PickerRequest{host::LookupSources::units(unitGroupId), searchText(search), {}, false});
}

automation::ObjectPtr GLView::currencyLookup(const automation::Variant& search, const automation::Variant&) {
    return pick(host::PickerRequest{host::LookupSources::currencies(), searchText(search), {}, false});
}

automation::ObjectPtr GLView::accountLookup(const automation::Variant& search, const automation::Variant&,
                                            const automation::Variant& options) {
    host::PickerRequest request{host::LookupSources::accounts(), searchText(search), {}, false};
    // Here the option wins, the reverse of ItemLookup: search "10" with FFilter "20" looks for
    // "20". It replaces the search text, while the request's own filter stays empty.
    if (std::string filter = searchText(option(options, "FFilter")); !filter.empty()) request.search = filter;
    return pick(request);
}

automation::ObjectPtr GLView::settTypeLookup(const automation::Variant& search) {
    return pick(host::PickerRequest{host::LookupSources::settlementTypes(), searchText(search), {}, false});
}

const automation::ClassInfo& GLView::classInfo() const {
    // Built once, at the first call; being static, it outlives the reference returned.
    static const automation::ClassInfo info = automation::ClassInfo::build<GLView>("GLView", [](auto& c) {
        c.method("ItemLookup", &GLView::itemLookup);
        c.method("SubMesLookup", &GLView::subMesLookup);
        c.method("UnitLookup", &GLView::unitLookup);
        c.method("CurrencyLookup", &GLView::currencyLookup);
        c.method("AccountLookup", &GLView::accountLookup);
        c.method("SettTypeLookup", &GLView::settTypeLookup);
    });
    return info;
}

void registerGLView() {
    automation::Registry::instance().addClass<GLView>("QelCorvGLView.GLView", {"ZarCorvGLView.GLView"});
}

}  // namespace hostui
