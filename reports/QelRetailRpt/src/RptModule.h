#pragma once
// The module procedures that the whole report library shares: the text
// hook, the login properties string and the library's own parser of it,
// the data-rights settings read once per process through the property bag,
// a write into that bag, and the branch number.
#include <cstdint>
#include <string>
#include <string_view>

#include "RetailModule/MParse.h"
#include "automation/Variant.h"

namespace QelRetailRpt {

// Every user-visible text of the library passes here; the language is
// always "chs", so the text comes back unchanged.
std::string GetLangText(std::string_view text);

// The login properties string of this process (shared property "PropsString").
std::string GetPropsString();

// The library's parser of the login properties string.
RetailModule::MParse& moduleParser();
bool ParsePropsString(std::string_view text);
// "UserID" of the last parse as a 32-bit number (the host's user ids run
// past 32767): error 13 when it is no number, 5 when it is missing.
int32_t GetUserID();

// The item classes under data rights ("1,46,49"), and whether data rights
// are in force: fetched from "ZarCorvGLView.GLData" once per process and
// kept in the property bag, where every component finds them.
std::string GetAuthrizeItemClassList();
bool GetNeedAuthrize();

// Stores a value in the process-wide property bag; error 91 when the host
// published none.
void SetAppProperty(std::string_view key, const automation::Variant& value);

bool IsAllDigits(std::string_view text);

// "BranchNum" of the property bag, "" when none.
std::string GetBranchNum();

}  // namespace QelRetailRpt
