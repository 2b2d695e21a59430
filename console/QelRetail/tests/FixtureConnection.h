#pragma once
// The host application connection ("QelConnection.AppConnection") over the
// shared test account set: Execute runs T-SQL on the set's connection.
#include <memory>
#include <string>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "automation/DynamicObject.h"
#include "automation/Registry.h"
#include "testsupport/AccountSetConnection.h"

namespace consoletest {

class FixtureConnection {
public:
    explicit FixtureConnection(automation::Registry::Override& registry, std::string_view rows = {}) : set_(rows) {
        registry.add("QelConnection.AppConnection", [cn = set_.connection()] {
            auto o = std::make_shared<automation::DynamicObject>("AppConnection");
            o->on("Execute", [cn](std::span<automation::Variant> a) -> automation::Variant {
                return automation::ObjectPtr(cn->execute(a[0].toString()));
            });
            return o;
        });
    }

    // Runs T-SQL on the account set.
    void run(const std::string& tsql) { set_.run(tsql); }

private:
    testsupport::AccountSetConnection set_;
};

}  // namespace consoletest
