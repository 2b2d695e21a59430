/*
 * Finds the connection on which host services work with an account set, and runs SQL on it. A
 * login text is parsed for its connect string; a connection that a running unit of work has
 * published is taken before a new one is opened, so that statements join that unit's transaction.
 * The query helpers all go through the connection's run and differ in what they hand back: the
 * whole batch result, one value, or a recordset.
 */
#include "host/AccountSet.h"

#include "ado/Connection.h"
#include "ado/FieldInfo.h"
#include "ado/Recordset.h"
#include "automation/Error.h"
#include "host/LoginProperties.h"
#include "host/ShareProps.h"
#include "host/WriterConnections.h"
#include "sqldb/Database.h"

namespace host {

std::shared_ptr<ado::Connection> AccountSet::open(std::string_view loginProperties) {
    auto connectString = LoginProperties::parse(loginProperties).find(LoginProperties::ConnectString);
    if (!connectString || connectString->empty())
        automation::raise(automation::err::ObjectNotSet, "AccountSet.Open",
                          "The login properties name no account set (ConnectString).");
    // Inside a unit of work its connection serves at once: opening a second
    // one (reading the whole schema) only to close it again cost more than
    // most statements run on it.
    if (auto database = WriterConnections::databaseOf(*connectString))
        if (auto writer = WriterConnections::find(*database)) return writer;
    auto connection = std::make_shared<ado::Connection>();
    connection->open(*connectString);
    // Asked again on the open connection, because databaseOf cannot name every connect string
    // before opening. When a writer turns up here, the connection just opened is closed and the
    // writer is returned in its place.
    if (auto writer = WriterConnections::find(WriterConnections::databaseOf(*connection))) {
        connection->close();
        return writer;
    }
    return connection;
}

std::string AccountSet::currentLoginProperties() {
    auto props = ShareProps::current(ShareProps::PropsString);
    if (props.isEmptyOrNull() || props.isObject() || props.toString().empty())
        automation::raise(automation::err::ObjectNotSet, "AccountSet.CurrentLogin",
                          "Nobody has logged in to an account set in this process.");
    return props.toString();
}

sqldb::BatchResult runSql(ado::Connection& connection, std::string_view sql, const std::vector<sqldb::Value>& params) {
    return connection.run(sql, params);
}

std::optional<sqldb::Value> firstValue(ado::Connection& connection, std::string_view sql,
                                       const std::vector<sqldb::Value>& params) {
    // No row gives nullopt, while a NULL in the first row comes back as a value that is null; a
    // caller that cares must test both, as ClassTemplate::classType does.
    auto result = connection.run(sql, params);
    auto* rows = result.lastResultSet();
    if (!rows || rows->rowCount() == 0 || rows->columnCount() == 0) return std::nullopt;
    return rows->at(0, 0);
}

std::shared_ptr<ado::Recordset> lastResultRecordset(const std::shared_ptr<ado::Connection>& connection,
                                                    std::string_view sql, const std::vector<sqldb::Value>& params) {
    // Searched from the end, so that a statement without rows after the select does not hide it:
    // of "select ...; drop table #t" the select's rows are taken.
    auto result = connection->run(sql, params);
    std::vector<sqldb::StatementResult> last;
    for (auto it = result.results.rbegin(); it != result.results.rend(); ++it) {
        if (it->hasResultSet()) {
            last.push_back(std::move(*it));
            break;
        }
    }
    return ado::Recordset::fromResults(connection, std::move(last), std::string(sql), 3);
}

sqldb::Value toSqlValue(const automation::Variant& value) {
    constexpr int32_t adVariant = 12;
    return ado::storeValue(value, adVariant);
}

}  // namespace host
