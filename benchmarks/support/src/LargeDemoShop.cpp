/*
 * Makes a demo shop in a SQLite file, or takes up one already there, and turns the process into a
 * session on it. The constructor settles file_, from which login() composes its string; signIn()
 * hands that string to the host's global state, then fills the property bag over a connection of
 * its own.
 */
#include "benchsupport/LargeDemoShop.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "MemberCardCodec/AmountScrambler.h"
#include "ado/Connection.h"
#include "benchsupport/Timing.h"
#include "host/DataSourceGlobal.h"
#include "host/PropertyBag.h"
#include "host/ShareProps.h"
#include "lumo/Dictionary.h"
#include "schema/DatabaseCreator.h"
#include "schema/DemoShop.h"
#include "sqldb/Database.h"

namespace benchsupport {

LargeDemoShop::LargeDemoShop(const char* keptVariable, const std::string& tag) {
    if (const char* kept = std::getenv(keptVariable)) {
        file_ = kept;
        // Returns with temporary_ still empty, which is how the destructor knows to leave a kept
        // file alone. A file that exists is used as it stands.
        if (std::filesystem::exists(file_)) return;
    } else {
        temporary_ = std::filesystem::temp_directory_path() / (tag + "-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(temporary_);
        file_ = (temporary_ / "shop.db").string();
    }
    sqldb::Database db(file_);
    schema::createAccountSet(db);
    auto options = schema::DemoShopOptions::large();
    options.lastDay = kLastDay;
    options.encryptBalance = [](std::string_view amount) { return MemberCardCodec::EncryptAmount(amount); };
    const double made = seconds([&] { schema::generateDemoShop(db, options); });
    std::printf("large demo shop made in %.1f s\n", made);
}

LargeDemoShop::~LargeDemoShop() {
    bag_.reset();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!temporary_.empty()) std::filesystem::remove_all(temporary_, ignored);
}

std::string LargeDemoShop::login() const {
    return "ConnectString={Provider=SQLite;Data Source=" + file_ +
           "};DBMS Name=Microsoft SQL Server;DBMS Version=8;LANGUAGE=chs;SubID=1;UserID=16394;UserName=administrator";
}

void LargeDemoShop::signIn() {
    const std::string text = login();
    host::ShareProps::setCurrent(host::ShareProps::PropsString, text);
    host::DataSourceGlobal::instance()->dataSource()->setDsn(text);
    bag_ = host::PropertyBag::publish();
    ado::Connection accountSet;
    accountSet.open("Provider=SQLite;Data Source=" + file_);
    host::PropertyBag::fill(*bag_, accountSet, {});
}

}  // namespace benchsupport
