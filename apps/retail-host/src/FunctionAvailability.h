#pragma once
// Whether one of the console's functions can do its work in this program:
// the components it calls may not be built yet, a host window it opens is
// not part of this program (the request is only recorded, see
// host/HostScreens.h), a host stand-in may lack the service behind it, and
// an outside program must be configured (system/ProgramLauncher.h).
#include <string>
#include <vector>

#include "QelRetail/ConsoleFunctions.h"
#include "automation/Registry.h"

namespace retailhost {

enum class Availability {
    Ready,          // runs
    RecordedOnly,   // a host window: the request is recorded and the user told so
    NotInstalled,   // a component or service it needs is missing (`missing`)
    NotConfigured,  // an outside program without a configured command
};

struct FunctionStatus {
    Availability availability = Availability::Ready;
    std::vector<std::string> missing;  // programmatic identifiers not registered
};

// The programmatic identifier of the host service that opens single-class bills.
inline constexpr const char* BillServiceProgId = "ZarSingleClassBill.ClassInfoManager";
// The console itself.
inline constexpr const char* ConsoleProgId = "QelRetail.Application";

FunctionStatus functionStatus(const QelRetail::ConsoleFunction& f,
                              const automation::Registry& registry = automation::Registry::instance());

// A few words for the function list: empty when the function runs.
std::string availabilityText(Availability availability);

}  // namespace retailhost
