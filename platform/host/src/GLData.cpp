/*
 * Serves base data to automation callers: accounts, currencies, units, items and notes of the
 * current account set. List members describe their rows as a LookupSource (label, select,
 * parameters) and pass it to RecordSet::fixed, while getters of one record send the same kind of
 * source through recordByNumber, which adds a condition on FNumber. The unit list and the voucher
 * explanations run their query directly and return the rows. Nothing is kept between calls, so an
 * answer reflects the account set that is current at the time of the call.
 */
#include "host/GLData.h"

#include "ItemClassViews.h"
#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/DataRights.h"
#include "host/LookupQueries.h"
#include "host/RecordSets.h"
#include "lumo/Vector.h"

namespace host {
namespace {

// The first record of a source whose number is `number`, or Nothing.
automation::ObjectPtr recordByNumber(const LookupSource& source, const std::string& number) {
    // A copy takes the extra parameter, so the caller's source stays as it was. The number goes in
    // after the source's own parameters, which means its placeholder has to come last in the
    // finished statement.
    LookupSource s = source;
    s.params.emplace_back(number);
    auto rs = querySource(AccountSet::openCurrent(), s, "FNumber = ?");
    // State 0 is ADO's closed state. It is tested before eof, because a closed recordset has no
    // position to ask about.
    if (rs->state() == 0 || rs->eof()) return nullptr;
    return itemOfRow(*rs);
}

}  // namespace

std::string GLData::getAuthItemClassList() { return authorizedItemClassList(*AccountSet::openCurrent()); }

bool GLData::getNeedAuthority() { return needAuthority(*AccountSet::openCurrent()); }

automation::ObjectPtr GLData::accountSet() { return RecordSet::fixed(LookupSources::accounts()); }

automation::ObjectPtr GLData::currencySet() { return RecordSet::fixed(LookupSources::currencies()); }

// The class id is selected twice, once under its own name and once as FItemID, so that these rows
// carry the same id column as the unit groups and voucher explanations below.
automation::ObjectPtr GLData::itemClassSet() {
    return RecordSet::fixed(LookupSource{"类别",
                                         "select FItemClassID, FItemClassID as FItemID, FNumber, FName, "
                                         "FSQLTableName from t_ItemClass",
                                         {}});
}

automation::ObjectPtr GLData::unitGroupSet() {
    return RecordSet::fixed(LookupSource{"计量单位组",
                                         "select FUnitGroupID as FItemID, FUnitGroupID, FNumber, FName "
                                         "from t_UnitGroup where isnull(FDeleted, 0) = 0",
                                         {}});
}

automation::ObjectPtr GLData::settTypeSet() { return RecordSet::fixed(LookupSources::settlementTypes()); }

automation::ObjectPtr GLData::subMesSet(int32_t typeId) { return RecordSet::fixed(LookupSources::subMessages(typeId)); }

// Returns the units of one group as a Vector of row objects. A missing, empty or null condition
// leaves the where text empty, so only the source's own filter on the group applies. The text
// "FConversation=1" is compared exactly and becomes "FStandard = 1", the name of the column that
// is really queried.
automation::ObjectPtr GLData::unitSet(int32_t unitGroupId, const automation::Variant& condition) {
    std::string where;
    if (!condition.isMissing() && !condition.isEmptyOrNull()) {
        std::string c = condition.toString();
        // The units' own word for the standard unit of a group.
        if (c == "FConversation=1") where = "FStandard = 1";
        else if (!c.empty()) where = c;
    }
    auto rs = querySource(AccountSet::openCurrent(), LookupSources::units(unitGroupId), where);
    // Created before the recordset is looked at, so a closed or empty result gives an empty Vector
    // and not Nothing.
    auto units = lumo::Vector::create();
    if (rs->state() != 0)
        for (; !rs->eof(); rs->moveNext()) units->add(automation::Variant(itemOfRow(*rs)));
    return units;
}

// Unlike the other list properties this returns the recordset of the statement itself, already
// sorted by number and without deleted explanations.
automation::ObjectPtr GLData::vchExpSet() {
    return lastResultRecordset(AccountSet::openCurrent(),
                               "select FID as FItemID, FNumber, FExplanation from t_VoucherExp "
                               "where isnull(FDeleted, 0) = 0 order by FNumber");
}

// The middle argument is accepted for the callers' sake and ignored. The records select differs by
// item class, so it is wrapped as derived table r: the deleted filter here and the number
// condition added by recordByNumber then work on its columns whatever the inner select looks like.
// A deleted item is therefore answered with Nothing, just like an unknown number.
automation::ObjectPtr GLData::getItem(int32_t itemClassId, const automation::Variant&, const std::string& number) {
    LookupSource records{
        "", "select * from (" + itemClassViews(itemClassId).records + ") r where isnull(r.FDeleted, 0) = 0", {}};
    return recordByNumber(records, number);
}

automation::ObjectPtr GLData::getSubMes(int32_t typeId, const automation::Variant&, const std::string& number) {
    return recordByNumber(LookupSources::subMessages(typeId), number);
}

automation::ObjectPtr GLData::getAccount(const std::string& number) {
    return recordByNumber(LookupSources::accounts(), number);
}

// nullif turns an empty full name into NULL and isnull then falls back to the short name:
// FFullName '' with FName 'Cash' gives 'Cash'. An id with no account gives an empty string.
std::string GLData::getAccountFullName(int32_t accountId) {
    auto name =
        firstValue(*AccountSet::openCurrent(),
                   "select isnull(nullif(FFullName, ''), FName) from t_Account where FAccountID = ?", {accountId});
    return name && !name->isNull() ? name->toText() : std::string();
}

// Built on the first call and shared by all instances afterwards. The quoted names are what
// automation callers use, so renaming a C++ method is harmless but changing a string breaks them.
const automation::ClassInfo& GLData::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<GLData>("GLData", [](auto& c) {
        c.method("GetAuthItemClassList", &GLData::getAuthItemClassList);
        c.method("GetNeedAuthority", &GLData::getNeedAuthority);
        c.property("AccountSet", &GLData::accountSet);
        c.property("CurrencySet", &GLData::currencySet);
        c.property("ItemClassSet", &GLData::itemClassSet);
        c.property("UnitGroupSet", &GLData::unitGroupSet);
        c.property("SettTypeSet", &GLData::settTypeSet);
        c.method("SubMesSet", &GLData::subMesSet);
        c.method("UnitSet", &GLData::unitSet);
        c.property("VchExpSet", &GLData::vchExpSet);
        c.method("GetItem", &GLData::getItem);
        c.method("GetSubMes", &GLData::getSubMes);
        c.method("GetAccount", &GLData::getAccount);
        c.method("GetAccountFullName", &GLData::getAccountFullName);
        c.property("DeleteOptions", &GLData::deleteOptions, &GLData::setDeleteOptions);
    });
    return info;
}

// The ProgID is the string under which callers create the object, so it has to stay exactly as it
// is.
void registerGLData() { automation::Registry::instance().addClass<GLData>("ZarCorvGLView.GLData"); }

}  // namespace host
