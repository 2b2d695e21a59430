/*
 * Publishes a shop connection's server user and password in the property bag and its database
 * server name in the cache, under "{System}".
 */
#include "host/ServerLogin.h"

#include "host/Cache.h"
#include "host/PropertyBag.h"
#include "lumo/Dictionary.h"

namespace host {

void publishServerLogin(const ShopConnection& shop) {
    auto bag = PropertyBag::publish();
    bag->setItem("ServerUser", automation::Variant(shop.bag.serverUser));
    bag->setItem("ServerPW", automation::Variant(shop.bag.serverPassword));
    Cache::facade()->add("{System}", "DBServer", automation::Variant(shop.dbServer), automation::Variant());
}

}  // namespace host
