/*
 * Reads the password twice in each round and returns it once both readings match and are not
 * empty.
 */
#include "NewPassword.h"

#include "HostText.h"

namespace retailhost {

std::optional<std::string> askForNewPassword(Prompter& prompter, const std::string& userName) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto first = prompter.secret(tr("请设置用户 {} 的密码: ", {userName}));
        if (!first) return std::nullopt;
        if (first->empty()) {
            prompter.out() << tr("密码不能为空。") << '\n';
            // An empty first entry costs a round, and the second prompt is skipped.
            continue;
        }
        auto second = prompter.secret(tr("请再输入一次: "));
        if (!second) return std::nullopt;
        if (*first != *second) {
            prompter.out() << tr("两次输入的密码不一致。") << '\n';
            continue;
        }
        return first;
    }
    return std::nullopt;
}

}  // namespace retailhost
