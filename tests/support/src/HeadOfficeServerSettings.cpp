/*
 * Registers a PostgreSQL test cluster as the head office server by writing its engine, socket
 * folder and port under that server's settings key. User and password are left out of these
 * settings; posSavingServerDb() supplies them.
 */
#include "HeadOfficeServerSettings.h"

#include "ado/ServerConnectionString.h"
#include "system/SettingsStore.h"
#include "testsupport/PgCluster.h"
#include "testsupport/ShopFixture.h"

namespace testsupport {

HeadOfficeServerSettings::HeadOfficeServerSettings(PgCluster& server)
    : server_(server), settings_(std::make_unique<sys::TemporarySettings>()) {
    const std::string key = std::string(ado::kServerSettingsKey) + "\\" + ShopFixture::kHeadOfficeServer;
    auto& store = sys::SettingsStore::current();
    store.setValue(key, "Engine", std::string("PostgreSQL"));
    store.setValue(key, "Host", server.socketDirectory());
    store.setValue(key, "Port", server.port());
}

// The cluster's generated password has only letters and digits, so it adds no extra slash.
std::string HeadOfficeServerSettings::posSavingServerDb(const std::string& database) const {
    return std::string(ShopFixture::kHeadOfficeServer) + "/" + database + "/" + server_.user() + "/" +
           server_.password();
}

}  // namespace testsupport
