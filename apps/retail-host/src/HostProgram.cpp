#include "HostProgram.h"

#include <fstream>
#include <sstream>

#include "ComponentRegistry.h"
#include "ConsoleMenu.h"
#include "ItemPrices.h"
#include "FunctionOverview.h"
#include "FunctionRunner.h"
#include "LoginDialog.h"
#include "ShopCreator.h"
#include "ShopFolder.h"
#include "ado/Connection.h"
#include "automation/Registry.h"
#include "host/AccountSet.h"
#include "host/HostServices.h"
#include "host/HostSession.h"
#include "schema/HostProcedures.h"
#include "ui/Application.h"

namespace retailhost {

void HostProgram::setUp() {
    static const bool done = [] {
        host::registerPlatform();
        schema::registerHostProcedures();
        registerComponents();
        ui::app().setTitle("零售管理");
        return true;
    }();
    (void)done;
}

int HostProgram::init() {
    ShopSettings settings = ShopCreator(options_, prompter_).create();
    ShopFolder folder(options_.folder);
    auto& out = prompter_.out();
    out << "已建立门店“" << settings.name << "”（" << shopRoleDescription(settings.role) << "）: " << folder.dir().string()
        << '\n';
    if (settings.role == ShopRole::BranchShared) out << "总部数据库: " << settings.headOffice << '\n';
    if (!ShopFolder::defaultFolder()) {
        ShopFolder::setDefaultFolder(folder.dir());
        out << "以后不带 --shop 运行 retail-host 时打开这个门店。\n";
    }
    return 0;
}

bool HostProgram::logIn() {
    std::filesystem::path dir;
    if (!options_.folder.empty()) dir = options_.folder;
    else if (auto remembered = ShopFolder::defaultFolder()) dir = *remembered;
    else {
        prompter_.out() << "没有指定门店。请用 --shop DIR 打开一个门店，或先用 retail-host init DIR 建立门店。\n";
        return false;
    }
    ShopFolder folder(dir);
    ShopSettings settings = folder.read();
    host::ShopConnection shop = folder.open(settings);
    prompter_.out() << "门店“" << shop.accountSetName << "”（" << shopRoleDescription(settings.role) << "）: "
                    << folder.dir().string() << '\n';
    auto db = std::make_shared<ado::Connection>();
    db->open(shop.connectString);
    auto user = askForLogin(*db, prompter_, options_.user);
    if (!user) return false;
    db->close();
    host::HostSession::begin(shop, *user);
    prompter_.out() << "欢迎，" << user->name << "。\n";
    return true;
}

int HostProgram::open() {
    if (!logIn()) return prompter_.in().eof() ? 0 : 1;
    int rc = ConsoleMenu(prompter_).run();
    host::HostSession::end();
    return rc;
}

int HostProgram::run() {
    std::ifstream file(options_.scriptFile);
    if (!file) {
        prompter_.out() << "无法读取脚本: " << options_.scriptFile << '\n';
        return 2;
    }
    std::stringstream script;
    script << file.rdbuf();
    if (!options_.itemNumber.empty()) {
        if (!logIn()) return 1;
        int rc = ItemPrices::runWithScript(options_.itemNumber, script.str(), prompter_.out());
        host::HostSession::end();
        return rc;
    }
    const ConsoleFunction* f = findConsoleFunction(options_.functionId);
    if (!f) {
        prompter_.out() << "没有这个功能: " << options_.functionId << '\n';
        return 2;
    }
    if (!logIn()) return 1;
    int rc = 0;
    auto missing = FunctionRunner::missingComponents(*f);
    if (!missing.empty()) {
        prompter_.out() << f->id << " " << f->name << ": 以下组件尚未构建，暂时不能打开:\n";
        for (const auto& id : missing) prompter_.out() << "  " << id << '\n';
        rc = 3;
    } else {
        rc = FunctionRunner::runWithScript(f->id, script.str(), prompter_.out());
    }
    host::HostSession::end();
    return rc;
}

int HostProgram::functions() {
    printFunctionOverview(prompter_.out(), automation::Registry::instance());
    return 0;
}

}  // namespace retailhost
