/*
 * Runs a report's filter dialog by raising events to the form that holds the control, which alone
 * knows its fields. Loading the form hooks its activation, lookup clicks and buttons; the first
 * activation then hands back the values last stored. OK checks, collects, stores and finally hides
 * the form, and the form can refuse at two points on the way. The event arguments are Variants the
 * handlers write into, and filter_ holds the last collected values for the report to read.
 */
#include "ReportFilterControl.h"

#include "Picker.h"
#include "ado/Connection.h"
#include "automation/CaseInsensitive.h"
#include "automation/ClassInfo.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/LookupSource.h"
#include "host/UserProfile.h"
#include "sqldb/WriterWait.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/ScriptVerbs.h"

namespace hostui {

namespace {

constexpr const char* kProfileName = "QelRetailRpt";
constexpr const char* kSection = "Filter";

// Only plain values go into the profile; objects and arrays are left out when the filter is
// stored.
bool storable(const automation::Variant& v) { return !v.isObject() && !v.isArray(); }

}  // namespace

ReportFilterControl::ReportFilterControl() : Control("ReportFilter") { setTabStop(false); }

const automation::ClassInfo& ReportFilterControl::classInfo() const {
    static const automation::ClassInfo info = [] {
        automation::ClassInfo i("ReportFilter");
        // The members common to controls are taken over first, then the filter's own are added to
        // the same ClassInfo.
        i.inherit(Control::commonMembers());
        automation::ClassBuilder<ReportFilterControl> c(i);
        c.property("ReportID", &ReportFilterControl::reportID, &ReportFilterControl::setReportID);
        c.property("FilterMode", &ReportFilterControl::filterMode, &ReportFilterControl::setFilterMode);
        c.method("GetFilterText", &ReportFilterControl::getFilterText);
        c.method("GetFilterDictionary", &ReportFilterControl::getFilterDictionary);
        return i;
    }();
    return info;
}

const ui::ScriptVerbs& ReportFilterControl::scriptVerbs() const {
    static const ui::ScriptVerbs verbs(
        {ui::verbFor<ReportFilterControl>("click", "<OK|Cancel|Reset>", "过滤对话框的按钮",
                                          [](ReportFilterControl& f, ui::VerbArgs a) {
                                              const std::string& b = a[0];
                                              // Button names match in any case; an unknown one
                                              // fails the script instead of being passed over.
                                              if (automation::iequals(b, "OK")) f.accept();
                                              else if (automation::iequals(b, "Cancel")) f.cancel();
                                              else if (automation::iequals(b, "Reset")) f.reset();
                                              else throw ui::ScriptFailure("no button " + b + " (OK, Cancel, Reset)");
                                          }),
         ui::verbFor<ReportFilterControl>(
             "lookup", "<box>", "txtItem(box) 的查找列表",
             [](ReportFilterControl& f, ui::VerbArgs a) { f.lookup(ui::verbNumber(a[0], "框的序号")); })},
        &Control::scriptVerbs());
    return verbs;
}

void ReportFilterControl::formLoaded() {
    ui::Form* parent = form();
    if (!parent) return;
    // Each load of the form arms the next activation to fetch the stored values again, while the
    // handlers below are connected only once.
    loadedStored_ = false;
    // The form keeps these handlers, so they hold the control weakly: they neither keep it alive
    // nor touch it once it is gone.
    std::weak_ptr<ReportFilterControl> self = this->self<ReportFilterControl>();
    if (!activateCookie_)
        activateCookie_ = parent->onActivate([self] {
            if (auto me = self.lock(); me && !me->loadedStored_) {
                // Set before the load, so that an activation arising while the form handles the
                // load events does not start a second one.
                me->loadedStored_ = true;
                me->loadStored();
            }
        });
    if (!lookupCookie_)
        lookupCookie_ = parent->connectArray("cmdItem", "Click", [self](int index, std::span<automation::Variant>) {
            if (auto me = self.lock()) me->lookup(index);
        });
    if (!buttonsBound_) {
        buttonsBound_ = true;
        const std::pair<const char*, void (ReportFilterControl::*)()> buttons[] = {
            {"cmdFilterOK", &ReportFilterControl::accept},
            {"cmdFilterCancel", &ReportFilterControl::cancel},
            {"cmdFilterReset", &ReportFilterControl::reset}};
        for (auto [name, action] : buttons)
            if (ui::Control* button = parent->findControl(name))
                button->onClick([self, action = action] {
                    if (auto me = self.lock()) ((*me).*action)();
                });
    }
}

void ReportFilterControl::loadStored() {
    host::UserProfile profile;
    // The profile file is named after the report, "RptFilter12" for ReportID 12, so the ID must be
    // set before the form is first activated.
    profile.load(kProfileName, profileFile());
    automation::Variant section = profile.dictionary()->getValue(kSection);
    if (!section.isObject()) return;
    auto stored = std::dynamic_pointer_cast<lumo::Dictionary>(section.toObject());
    // With nothing stored no event is raised, and the form keeps its own starting values.
    if (!stored || stored->count() == 0) return;
    // Both events get the same copy: what a LoadControls handler changes is seen by
    // LoadFilterValues, but does not reach the profile's dictionary.
    automation::Variant arg(stored->copy());
    events().raise("LoadControls", std::span<automation::Variant>(&arg, 1));
    events().raise("LoadFilterValues", std::span<automation::Variant>(&arg, 1));
}

void ReportFilterControl::store(const lumo::Dictionary& values) {
    host::UserProfile profile;
    // Loaded before it is changed, so that other sections of the profile survive the save. The
    // filter section itself is replaced whole, and a value no longer collected disappears from it.
    profile.load(kProfileName, profileFile());
    auto section = lumo::Dictionary::create();
    for (int32_t i = 1; i <= values.count(); ++i)
        if (storable(values.valueAt(i))) section->setItem(values.key(i), values.valueAt(i));
    profile.dictionary()->setItem(kSection, automation::Variant(section));
    profile.save(kProfileName, profileFile());
}

void ReportFilterControl::accept() {
    automation::Variant refused(static_cast<int16_t>(0));
    events().raise("CheckFilter", std::span<automation::Variant>(&refused, 1));
    // Any nonzero answer refuses, so a VB True (-1) does too. The previous filter_ and the stored
    // values are still untouched here.
    if (refused.toLong() != 0) return;
    // A new dictionary rather than a cleared one: whoever fetched the former through
    // GetFilterDictionary keeps its values unchanged.
    filter_ = lumo::Dictionary::create();
    automation::Variant arg(filter_);
    events().raise("CollectControls", std::span<automation::Variant>(&arg, 1));
    // What the next opening is given: the filter, and what the form adds
    // for that opening alone (never a value of the filter the report reads).
    auto kept = filter_->copy();
    automation::Variant keptArg(kept);
    events().raise("SaveFilterValues", std::span<automation::Variant>(&keptArg, 1));
    // Remembering the values is a convenience: a shop that cannot be
    // written (opened read-only, or held by another writer, which it does
    // not wait for) still takes the filter.
    try {
        sqldb::BesideTheWork beside;
        store(*kept);
    } catch (...) {
        automation::DropError(automation::Dropped::Convenience);
    }
    automation::Variant cancel(static_cast<int16_t>(0));
    events().raise("AcceptFilter", std::span<automation::Variant>(&cancel, 1));
    // A refusal here only keeps the form open; filter_ already holds the new values and they have
    // been offered to the profile.
    if (cancel.toLong() != 0) return;
    automation::Variant closed(static_cast<int16_t>(0));
    events().raise("FilterClosed", std::span<automation::Variant>(&closed, 1));
    closeForm();
}

void ReportFilterControl::cancel() {
    // 1 tells the form it was cancelled, where accept passes 0. filter_ stays as last accepted.
    automation::Variant closed(static_cast<int16_t>(1));
    events().raise("FilterClosed", std::span<automation::Variant>(&closed, 1));
    closeForm();
}

void ReportFilterControl::reset() {
    events().raise("ResetControls");
    events().raise("FilterReset");
}

void ReportFilterControl::closeForm() {
    // Hidden, not unloaded, so the caller can still read the filter after the modal showing ends.
    if (ui::Form* parent = form()) parent->hide();
}

void ReportFilterControl::lookup(int boxIndex) {
    ui::Form* parent = form();
    if (!parent) return;
    ui::Control* box = parent->findControl("txtItem", boxIndex);
    if (!box) return;
    // Box, list number, condition and an extra value. LookupRequest is raised second with the
    // first three of the same array, so it sees, and may overwrite, what RequestLookup answered.
    automation::Variant args[] = {automation::Variant(box->self<ui::Control>()), automation::Variant(int32_t{0}),
                                  automation::Variant(std::string()), automation::Variant()};
    events().raise("RequestLookup", std::span<automation::Variant>(args, 4));
    events().raise("LookupRequest", std::span<automation::Variant>(args, 3));
    const int32_t listNo = args[1].isEmptyOrNull() ? 0 : args[1].toLong();
    auto source = host::LookupSources::itemClass(listNo);
    if (!source) return;  // no list (713 brands): the box keeps what was typed
    const std::string condition = args[2].textOrEmpty();
    // The list's query becomes a derived table, so the condition tests its result columns: "x2.a =
    // 1" gives "select * from (...) x2 where x2.a = 1".
    if (!condition.empty()) {
        // The form's condition names the list's rows "x2".
        source->query = "select * from (" + source->query + ") x2 where " + condition;
    }
    // The text already in the box goes along as the search, and the closing false asks for a
    // single row, which is why the result can be cast to a LookupItem below.
    host::PickerRequest request{*source, box->get("Text").toString(), {}, false};
    auto result = runPicker(host::AccountSet::openCurrent(), request);
    if (!result->returnOK()) return;
    auto item = std::dynamic_pointer_cast<host::LookupItem>(result->returnObject());
    // The box receives the item's number, not its ID; after a cancelled picker it keeps its text.
    if (item) box->let("Text", item->number());
}

std::string ReportFilterControl::getFilterText(int32_t) const {
    std::string text;
    for (int32_t i = 1; i <= filter_->count(); ++i) {
        const automation::Variant& v = filter_->valueAt(i);
        // Blank values are skipped before the separator is added, so A=1, B empty, C=3 reads
        // "A：1；C：3" with no gap.
        if (v.isEmptyOrNull() || v.isObject() || v.toString().empty()) continue;
        if (!text.empty()) text += "；";
        text += filter_->key(i) + "：" + v.toString();
    }
    return text;
}

void registerReportFilterControl() {
    automation::Registry::instance().addClass<ReportFilterControl>("Qel_GRFC.ReportFilter");
}

}  // namespace hostui
