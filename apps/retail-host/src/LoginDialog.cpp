/*
 * Runs up to three rounds of name and password and returns the record of the first pair that
 * authenticate accepts. Input that ends midway returns at once, with the failures counted so far.
 */
#include "LoginDialog.h"

#include "HostText.h"
#include "ado/Connection.h"
#include "host/HostSession.h"

namespace retailhost {

LoginResult askForLogin(ado::Connection& accountSet, Prompter& prompter, const std::string& presetUser) {
    LoginResult result;
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string user = presetUser;
        // The preset name serves the first round only; later rounds ask for a name.
        if (user.empty() || attempt > 0) {
            auto typed = prompter.line(tr("用户名: "));
            if (!typed) return result;
            user = *typed;
            while (!user.empty() && user.back() == ' ') user.pop_back();
        } else {
            prompter.out() << tr("用户名: ") << shown(user) << '\n';
        }
        // An empty name uses up a round but is not a failed try: one empty name and two wrong
        // passwords leave failedTries at 2.
        if (user.empty()) continue;
        auto password = prompter.secret(tr("密码: "));
        if (!password) return result;
        if (auto logged = host::HostSession::authenticate(accountSet, user, *password)) {
            result.user = logged;
            return result;
        }
        ++result.failedTries;
        prompter.out() << tr("用户名或密码不正确。") << '\n';
    }
    prompter.out() << tr("登录失败。") << '\n';
    return result;
}

}  // namespace retailhost
