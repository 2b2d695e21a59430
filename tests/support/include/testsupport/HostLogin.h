#pragma once
// The host's login in a test process (a racer, a worker): what the host does
// after a clerk logs in to an account set, so that the components find their
// connection, their properties and their data source as in the program.
#include <string>

#include "automation/Variant.h"

namespace testsupport {

// Publishes `login` (the login properties, holding the account set's
// connection string in braces) as the host's shared properties, with a
// login object for it (the task locks the card desk takes), fills the
// property bag from the account set, and makes `dataSource` (the caller's
// data-source object) the object factory's monitor.
void logInAsTheHost(const std::string& login, const automation::ObjectPtr& dataSource);

}  // namespace testsupport
