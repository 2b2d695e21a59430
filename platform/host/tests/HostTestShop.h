#pragma once
// A temporary shop for the host services' tests: the account set of a role
// with three users besides the administrator, and the process logged in.
//
//   16394 administrator  administrators' group
//   20    clerk          group 5 "店员": 3819/120 run (32); own right 3819/70 read (1)
//   21    cashier        no group rights; own right 3819/120 read only (1)
//   22    banned         forbidden, in the administrators' group
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "automation/Error.h"
#include "automation/ErrorNumberOf.h"
#include "host/LoginProperties.h"
#include "host/ShareProps.h"
#include "hostui/HostWindows.h"
#include "testsupport/ShopFixture.h"
#include "testsupport/TemporaryDirectory.h"

namespace hosttest {

inline constexpr const char* kUsers = R"(
insert into t_UserGroup (FGroupID, FName, FDescription, FIsAdmin) values (5, '店员', '', 0);
insert into t_User (FUserID, FName, FForbidden, FGroupID) values (20, 'clerk', 0, 5);
insert into t_User (FUserID, FName, FForbidden, FGroupID) values (21, 'cashier', 0, 0);
insert into t_User (FUserID, FName, FForbidden, FGroupID) values (22, 'banned', 1, 1);
insert into t_Group (FGroupID, FUserID) values (0, 20);
insert into t_Group (FGroupID, FUserID) values (5, 20);
insert into t_Group (FGroupID, FUserID) values (0, 21);
insert into t_Group (FGroupID, FUserID) values (1, 22);
insert into t_HostRight (FOwnerType, FOwnerID, FObjectType, FObjectID, FAccessMask) values (1, 5, 3819, 120, 32);
insert into t_HostRight (FOwnerType, FOwnerID, FObjectType, FObjectID, FAccessMask) values (0, 20, 3819, 70, 1);
insert into t_HostRight (FOwnerType, FOwnerID, FObjectType, FObjectID, FAccessMask) values (0, 21, 3819, 120, 1);
)";

inline void registerOnce() {
    static bool done = [] {
        hostui::registerPlatform();
        return true;
    }();
    (void)done;
}

class Shop {
public:
    explicit Shop(testsupport::ShopRole role = testsupport::ShopRole::StandAlone, std::string_view rows = {})
        : fixture_(testsupport::ShopFixture::create(role, std::string(kUsers) + std::string(rows))) {
        registerOnce();
        loginAs(16394);
    }
    explicit Shop(std::string_view rows) : Shop(testsupport::ShopRole::StandAlone, rows) {}
    ~Shop() { host::ShareProps::clearCurrent(); }

    testsupport::ShopFixture& fixture() { return fixture_; }
    std::string connectString() const { return "Provider=SQLite;Data Source=" + fixture_.shop().path().string(); }
    std::string props(int32_t userId, const std::string& userName = "user") const {
        host::LoginProperties p;
        p.set(host::LoginProperties::ConnectString, connectString());
        p.set(host::LoginProperties::UserID, std::to_string(userId));
        p.set(host::LoginProperties::UserName, userName);
        p.set(host::LoginProperties::Language, "chs");
        return p.toString();
    }
    // The logged-in user of this process (the shared property "PropsString").
    std::string loginAs(int32_t userId) {
        std::string p = props(userId);
        host::ShareProps::setCurrent(host::ShareProps::PropsString, p);
        return p;
    }
    sqldb::BatchResult run(std::string_view tsql) { return fixture_.shop().run(tsql); }
    std::string scalar(std::string_view tsql) {
        auto result = run(tsql);
        auto* rows = result.lastResultSet();
        return rows && rows->rowCount() ? rows->at(0, 0).toText() : std::string("<no row>");
    }

private:
    mutable testsupport::ShopFixture fixture_;
};

// The error number a call raises, 0 when it raises none.
inline constexpr auto& errorOf = automation::errorNumberOf;

// Runs `work` in a child process and answers its exit code (the child ends
// with _exit, so nothing of this process is torn down twice).
inline int inChildProcess(const std::function<int()>& work) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int code = 99;
        try {
            code = work();
        } catch (...) {
            code = 98;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A child process and this one at the same time each call take() `times`
// times; the answers of both (the child's first), or nothing when either
// process failed.
inline std::optional<std::vector<std::string>> takenInTwoProcessesAtOnce(int times,
                                                                         const std::function<std::string()>& take) {
    testsupport::TemporaryDirectory out("taken-at-once");
    auto takeInto = [&](const std::string& name) {
        std::ofstream o(out.path() / name);
        for (int i = 0; i < times; ++i) o << take() << '\n';
        return 0;
    };
    pid_t child = ::fork();
    if (child == 0) {
        int code = 1;
        try {
            code = takeInto("child.txt");
        } catch (...) {}
        ::_exit(code);
    }
    int parentCode = 1;
    try {
        parentCode = takeInto("parent.txt");
    } catch (...) {}
    int status = 0;
    ::waitpid(child, &status, 0);
    if (parentCode != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    std::vector<std::string> all;
    for (const char* name : {"child.txt", "parent.txt"}) {
        std::ifstream in(out.path() / name);
        for (std::string line; std::getline(in, line);) all.push_back(line);
    }
    return all;
}

}  // namespace hosttest
