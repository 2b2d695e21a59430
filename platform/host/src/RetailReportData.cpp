/*
 * Runs retail reports by id. Builders are entered through registerQuery into a table guarded by a
 * mutex; getRptData opens the account set from the login text, lets the builder for rptId_ produce
 * the SQL and returns the rows detached from the connection. rptId_ must be set before the call.
 */
#include "host/RetailReportData.h"

#include <map>
#include <mutex>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/DataRights.h"
#include "host/LoginProperties.h"
#include "vb/Strings.h"

namespace host {

namespace {

constexpr int32_t kFailed = -7000;
constexpr const char* kSource = "QelMRetailRpt.GLData.GetRptData";

struct RegisteredQueries {
    std::mutex mutex;
    std::map<int32_t, RetailReportQueryBuilder> builders;
};

RegisteredQueries& registeredQueries() {
    // A static inside the function exists from its first use, so builders can be registered during
    // static initialisation in whatever order the files run.
    static RegisteredQueries queries;
    return queries;
}

RetailReportQueryBuilder queryOf(int32_t rptId) {
    auto& queries = registeredQueries();
    std::lock_guard lock(queries.mutex);
    auto it = queries.builders.find(rptId);
    // Returns a copy, so the lock is released before the builder runs its possibly long queries.
    return it == queries.builders.end() ? nullptr : it->second;
}

std::vector<int32_t> rightsClasses(ado::Connection& db) {
    std::vector<int32_t> classes;
    // Empty pieces are skipped, so "4,,8" gives 4 and 8 and an empty list gives no classes. Text
    // that is no number makes stoi throw, which getRptData reports as its own error.
    for (const std::string& part : vb::Split(authorizedItemClassList(db), ","))
        if (!part.empty()) classes.push_back(std::stoi(part));
    return classes;
}
}  // namespace

void RetailReportData::registerQuery(int32_t rptId, RetailReportQueryBuilder builder) {
    auto& queries = registeredQueries();
    std::lock_guard lock(queries.mutex);
    queries.builders[rptId] = std::move(builder);
}

const automation::ClassInfo& RetailReportData::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<RetailReportData>("GLData", [](auto& c) {
        c.property("RptID", &RetailReportData::rptID, &RetailReportData::setRptID);
        c.method("GetRptData", &RetailReportData::getRptDataLate);
    });
    return info;
}

std::shared_ptr<ado::Recordset> RetailReportData::getRptData(const std::string& loginProperties,
                                                             std::shared_ptr<lumo::Dictionary>& filter) {
    try {
        auto db = AccountSet::open(loginProperties);
        // A report over a long period may run long: no time limit, as the
        // member reports' service runs its procedures.
        db->setCommandTimeout(0);
        RetailReportLogin login;
        login.userId = LoginProperties::parse(loginProperties).userId();
        login.rightsClasses = rightsClasses(*db);
        auto build = queryOf(rptId_);
        if (!build) automation::raise(kFailed, kSource, "报表 " + std::to_string(rptId_) + " 的数据尚未提供");
        auto empty = lumo::Dictionary::create();
        const RetailReportQuery query = build(filter ? *filter : *empty, login, *db);
        auto rows = lastResultRecordset(db, query.sql, query.values);
        // A null active connection disconnects an ADO recordset, so the rows remain usable after
        // db goes out of scope.
        rows->setActiveConnection(automation::Variant(nullptr));
        return rows;
    } catch (...) {
        // Failures in the block, including the missing builder raised above, leave with the same
        // number and source; the description alone tells them apart.
        auto error = automation::TrapError();
        automation::raise(kFailed, kSource, error.description);
    }
}

automation::Variant RetailReportData::getRptDataLate(const std::string& loginProperties, automation::Variant& filter) {
    // An argument that is no Dictionary becomes null, and getRptData then runs the report with an
    // empty filter.
    auto dictionary = filter.isObject() ? std::dynamic_pointer_cast<lumo::Dictionary>(filter.toObject()) : nullptr;
    auto rows = getRptData(loginProperties, dictionary);
    return automation::Variant(rows);
}

void registerRetailReportData() {
    automation::Registry::instance().addClass<RetailReportData>("QelMRetailRpt.GLData", {"ZarMRetailRpt.GLData"});
}

}  // namespace host
