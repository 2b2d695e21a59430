/*
 * Fills the process-wide host state from a login string: the monitor, the shared login properties,
 * and a published property bag loaded over a connection that is closed again afterwards.
 */
#include "testsupport/HostLogin.h"

#include "ado/Connection.h"
#include "host/LoginObject.h"
#include "host/PropertyBag.h"
#include "host/ProxyGlobal.h"
#include "host/ShareProps.h"

namespace testsupport {

void logInAsTheHost(const std::string& login, const automation::ObjectPtr& dataSource) {
    host::ProxyGlobal::instance()->setMonitor(dataSource);
    host::ShareProps::setCurrent(host::ShareProps::PropsString, login);
    host::ShareProps::setCurrent(host::ShareProps::Login,
                                 automation::Variant(std::make_shared<host::LoginObject>(login)));
    auto bag = host::PropertyBag::publish();
    ado::Connection accountSet;
    // Opens the text between the first braces: "a{b}c" gives substr(2, 1), "b".
    accountSet.open(login.substr(login.find('{') + 1, login.find('}') - login.find('{') - 1));
    host::PropertyBag::fill(*bag, accountSet, {});
    accountSet.close();
}

}  // namespace testsupport
