#pragma once
// The large demo shop (schema::DemoShopOptions::large(), the demo's today
// 2024-05-20) that the member and lookup benchmarks measure on, and the
// administrator's login to it.
//
//     benchsupport::LargeDemoShop shop("MEMBER_BENCH_SHOP", "member-ui");
//     shop.signIn();           // login string, data source and property bag of this process
//     ... shop.file(), shop.login() ...
//
// When the environment variable named first holds a file name, that file is
// the shop: made there when it does not exist yet and kept, so that later
// runs skip the minute it takes to make. Otherwise the shop is made in a
// temporary folder that goes with the object. Making it prints its time.
// Call tsql::installAsDefaultExecutor() and hostui::registerPlatform() first.
#include <filesystem>
#include <memory>
#include <string>

#include "sqldb/DateTime.h"

namespace lumo {
class Dictionary;
}

namespace benchsupport {

class LargeDemoShop {
public:
    // The demo's today: its last whole month is April 2024.
    static constexpr sqldb::DateTime kLastDay{2024, 5, 20};

    LargeDemoShop(const char* keptVariable, const std::string& tag);
    ~LargeDemoShop();
    LargeDemoShop(const LargeDemoShop&) = delete;
    LargeDemoShop& operator=(const LargeDemoShop&) = delete;

    const std::string& file() const { return file_; }
    // The administrator's login string (the account set's connection inside).
    std::string login() const;
    // Makes this process the administrator's session on the shop: the
    // login string, the data source's DSN and the property bag (kept alive
    // as long as the shop).
    void signIn();

private:
    std::filesystem::path temporary_;
    std::string file_;
    std::shared_ptr<lumo::Dictionary> bag_;
};

}  // namespace benchsupport
