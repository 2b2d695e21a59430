#pragma once
// What the console's classes share: the held host main object, the shared
// properties of the login, the transaction log, the host's single-class
// bills, and the console's own login-properties parser.
#include <cstdint>
#include <string>
#include <string_view>

#include "RetailModule/MParse.h"
#include "automation/Object.h"

namespace QelRetail {

// The host main object held for the process: CallFunc replaces it on every
// call; getMainApp() fetches it from the shared properties ("XWMainApp")
// while none is held.
void holdMainApp(automation::ObjectPtr mainApp);
automation::ObjectPtr heldMainApp();
automation::ObjectPtr getMainApp();

// The shared property of this process from "QelPropsMgr.ShareProps".
automation::Variant getSharePropsValue(std::string_view name);
// The login properties string, asked for on every call.
std::string getPropsString();
// "UserName" as the console's parser last read it.
std::string getUserName();
// The console's own parser.
RetailModule::MParse& moduleParser();

// One line of the host transaction log ("QelMSystem.TransLog"). Never
// fails: a failure is written to the system log and goes no further.
void writeTransLog(std::string_view id, int16_t type, std::string_view text);

// Opens the host single-class bill of a class type (errors go to the caller).
void openClassBill(int32_t classTypeId);

// A line in the system log (the application event log of the console).
void writeEventLog(std::string_view text);

}  // namespace QelRetail
