#pragma once
// The account-control service ready to run, as the service process sets it
// up: a data folder holding a fresh "AcctCtl" (base tables, version 1.0)
// and the shop's account set "RETAIL" listed in it, the server "." in the
// cache, the server login in the property bag, the company password key and
// the logger's folder in a settings file of the test's own, the clock
// standing at 2026-07-15 10:00. The process-wide cache starts empty.
//
// With `throughService()`, objects are made in an object server on a
// socket and reached through client proxies, as another process reaches
// them; otherwise they are made in this process.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "automation/Object.h"
#include "automation/Variant.h"
#include "sqldb/Value.h"
#include "system/TemporarySettings.h"
#include "testsupport/TemporaryDirectory.h"
#include "testsupport/TestDatabase.h"
#include "vb/Clock.h"

namespace remoting {
class ObjectServer;
}

namespace acctctltest {

inline constexpr const char* kServerPassword = "Srv-Pw7!";

class AcctCtlTest : public ::testing::Test {
protected:
    AcctCtlTest();
    ~AcctCtlTest() override;

    // Objects from here on come through the service.
    void useService();
    bool throughService() const { return server_ != nullptr; }
    // "Sorvin123.AcctMgr" and the others, in process or through the service.
    automation::ObjectPtr create(const std::string& progId);

    // The account-control database as a test reads it.
    sqldb::Database& ctl() { return acctCtl_.db(); }
    std::string value(const std::string& sql);
    int32_t count(const std::string& sql) { return static_cast<int32_t>(std::stol(value(sql))); }
    int32_t shopAcctId() { return count("select FAcctID from t_ad_xwaccount_gl where FAcctNumber = 'RETAIL'"); }

    // The server log of the month, as text.
    std::string log() const;
    // Error entries written under a label ("AcctMgr::AddCompany()").
    int logEntries(const std::string& label) const;
    std::filesystem::path logFolder() const { return settings_.folder() / "log"; }

    static automation::ObjectPtr dictionary(std::initializer_list<std::pair<const char*, automation::Variant>> items);

    sys::TemporarySettings settings_;
    testsupport::TemporaryDirectory folder_{"acctctl-test"};
    testsupport::TestDatabase acctCtl_;
    testsupport::TestDatabase shop_;
    vb::Clock::Scope clock_;
    std::unique_ptr<remoting::ObjectServer> server_;
    std::thread serving_;
    std::string socket_;
};

// The error an action raises: number, source, description.
struct RaisedError {
    int32_t number = 0;
    std::string source;
    std::string description;
};
RaisedError errorOf(const std::function<void()>& action);

}  // namespace acctctltest
