#include "LoginDialog.h"

#include "ado/Connection.h"
#include "host/HostSession.h"

namespace retailhost {

std::optional<host::UserRecord> askForLogin(ado::Connection& accountSet, Prompter& prompter,
                                            const std::string& presetUser) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string user = presetUser;
        if (user.empty() || attempt > 0) {
            auto typed = prompter.line("用户名: ");
            if (!typed) return std::nullopt;
            user = *typed;
            while (!user.empty() && user.back() == ' ') user.pop_back();
        } else {
            prompter.out() << "用户名: " << user << '\n';
        }
        if (user.empty()) continue;
        auto password = prompter.secret("密码: ");
        if (!password) return std::nullopt;
        auto record = host::RightsTable(accountSet).findUser(user);
        if (record && !record->forbidden && record->passwordHash.empty()) {
            prompter.out() << "用户 " << user << " 还没有设置密码，不能登录，请与系统管理员联系。\n";
            continue;
        }
        if (auto logged = host::HostSession::authenticate(accountSet, user, *password)) return logged;
        prompter.out() << "用户名或密码不正确。\n";
    }
    prompter.out() << "登录失败。\n";
    return std::nullopt;
}

}  // namespace retailhost
