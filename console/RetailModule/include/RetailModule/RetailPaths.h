#pragma once
// The retail edition's key under HKLM "SOFTWARE\Tessary\Retail\" in the
// settings store, and the install folders built from it and from the
// environment, in Windows form ("C:\Program Files\...\"), as the outside
// programs and files are named.
#include <cstdint>
#include <string>
#include <string_view>

namespace RetailModule {

// The text of a value under HKLM, trimmed of blanks; empty when the key or
// the value is missing or is no text. Never fails.
std::string readMachineRegValue(std::string_view keyPath, std::string_view valueName);

// The edition key names, by the application type of the property bag.
constexpr const char* EditionKeyStandard = "Std";        // AppType 1
constexpr const char* EditionKeyProfessional = "Pro";    // AppType 2
constexpr const char* EditionKeyEnterprise = "Ent";      // AppType 4
constexpr const char* EditionKeyEnterpriseRT = "EntRT";  // AppType 4 with "ISRT"
constexpr const char* EditionKeyOther = "Ind";           // any other AppType

// The edition key name for an application type.
std::string editionKeyName(int32_t appType, bool rt);
// "SOFTWARE\Tessary\Retail\" followed by the edition key name of the bag's
// AppType and ISRT (errors of the bag go to the caller).
std::string getRetailRegKey();

// Install folders, each ending in "\":
//   1 the common program files folder followed by "Tessary\";
//   2 the program files folder followed by "Tessary\Qel\Retail\Common\";
//   3 the edition's "Path" value; "\" (the root, never the working folder)
//     when the value is missing;
//   any other kind: empty.
// The environment's CommonProgramFiles and ProgramFiles give the first two;
// where they are not set the Windows defaults stand in.
std::string getRetailPath(int32_t kind);

// Folder and file joined with one "\" between them.
std::string joinWindowsPath(std::string_view folder, std::string_view file);

}  // namespace RetailModule
