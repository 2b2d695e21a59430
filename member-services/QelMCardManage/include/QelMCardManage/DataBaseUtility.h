#pragma once
// Access check, login properties string, shared properties, operation log and
// recordset conversion of the member-card libraries (the system's module
// modDataBaseUtility).
#include <cstdint>
#include <memory>
#include <string>

#include "automation/Variant.h"
#include "host/IDataSource.h"

namespace ado {
class Recordset;
}
namespace lumo {
class Dictionary;
class Vector;
}  // namespace lumo

namespace QelMCardManage {

// Whether the user of the data source's login holds the right, asked of the
// host security service ("QelBasqBase.SecurityInfo", created through the
// host's object factory; AccessCheck with the show flag on, so the service
// shows a refusal itself). Never raises: a failure of its own is shown in the
// common error dialog (XWF.HandleError, empty parameter list) and answers False.
bool CheckAccess(host::IDataSource& dataSource, int32_t objectType, int32_t objectID, int32_t desiredAccess,
                 const std::string& source);

// The login properties string of this process: the host's shared property
// "PropsString".
std::string GetPropsString();

// The id of the user logged in ("UserID" of GetPropsString()), which every
// journal and log row a window writes names; 0 when the login names none.
// Read from the login itself, not from the data source's parse object, which
// holds the login only once some call has handed it over.
int32_t GetLoginUserID();

// A shared property of this process from the host's shared-properties service
// ("QelPropsMgr.ShareProps", GetProperty with the process id and the name):
// an object, or the plain value.
automation::Variant GetSharePropsValue(const std::string& name);

// A row of the host's operation log (log service "QelBasqBase.LogServer",
// created through the object factory). When the machine name or the IP
// address is empty both come from the login ("MachineName", "IP"). The
// description is cut to 250 bytes. Never raises and shows nothing: a log that
// cannot be written answers False.
bool WriteOperationLog(host::IDataSource& dataSource, const std::string& functionID, int16_t logType,
                       const std::string& description, std::string machineName, std::string ipAddress);
// The same row for an operation that must not stand without it (a money
// operation: written inside its transaction): any failure raises, so that
// the operation is refused with it.
void WriteOperationLogOrRaise(host::IDataSource& dataSource, const std::string& functionID, int16_t logType,
                              const std::string& description, std::string machineName, std::string ipAddress);

// The current row as a record dictionary: field name to value, in field order.
std::shared_ptr<lumo::Dictionary> RecordsetToDictionary(ado::Recordset& recordset);
// The rows from the current one to the end as a list vector of record
// dictionaries (empty at end of file); the recordset is left at its end.
std::shared_ptr<lumo::Vector> RecordsetToCollection(ado::Recordset& recordset);

}  // namespace QelMCardManage
