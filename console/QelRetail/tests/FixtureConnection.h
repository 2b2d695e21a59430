#pragma once
// The host application connection ("QelConnection.AppConnection") over a
// test account set: Execute runs T-SQL on the fixture's file.
#include <memory>
#include <string>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/DynamicObject.h"
#include "automation/Registry.h"
#include "testsupport/TestDatabase.h"
#include "tsql/Engine.h"

namespace consoletest {

class FixtureConnection {
public:
    explicit FixtureConnection(automation::Registry::Override& registry, std::string_view rows = {})
        : db_(testsupport::TestDatabase::accountSet(rows)) {
        tsql::installAsDefaultExecutor();
        connection_ = std::make_shared<ado::Connection>();
        connection_->open("Provider=SQLite;Data Source=" + db_.path().string());
        registry.add("QelConnection.AppConnection", [this] {
            auto o = std::make_shared<automation::DynamicObject>("AppConnection");
            auto cn = connection_;
            o->on("Execute", [cn](std::span<automation::Variant> a) -> automation::Variant {
                return automation::ObjectPtr(cn->execute(a[0].toString()));
            });
            return o;
        });
    }
    ~FixtureConnection() { connection_->close(); }

    // Runs T-SQL on the account set.
    void run(const std::string& tsql) { connection_->execute(tsql); }

private:
    testsupport::TestDatabase db_;
    std::shared_ptr<ado::Connection> connection_;
};

}  // namespace consoletest
