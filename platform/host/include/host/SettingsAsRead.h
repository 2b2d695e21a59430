#pragma once
// Settings of an account set (t_SystemProfile rows of one category) as an
// edit window read them, and the refusal of a save over a setting another
// clerk changed since (RecordAsRead.h). The window keeps, by FKey, the text
// of FValue as read ("" for Null), or Null for a setting that was not
// stored; the middle tier, inside its WriteTransaction, before it writes:
//
//   host::refuseChangedSettings(*connection, "POS", *asRead, "Source.Save");
//   host::refuseChangedSettings(*connection, "VIP", asReadArgument, "Source.Save");   // as handed over late-bound
#include <string>

#include "automation/Variant.h"

namespace ado {
class Connection;
}
namespace lumo {
class Dictionary;
}

namespace host {

// Raises RecordChangedError (with RecordChangedText, under `source`) unless
// each setting of `category` that `asRead` holds is stored now as read: with
// that text, or, read as Null, not at all.
void refuseChangedSettings(ado::Connection& accountSet, const std::string& category, const lumo::Dictionary& asRead,
                           const std::string& source);
// The same for the settings as read that a caller handed over as an
// argument: a caller that hands over no dictionary has nothing compared.
void refuseChangedSettings(ado::Connection& accountSet, const std::string& category, const automation::Variant& asRead,
                           const std::string& source);

}  // namespace host
