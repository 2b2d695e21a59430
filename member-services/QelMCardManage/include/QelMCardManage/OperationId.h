#pragma once
// The identifiers that make every money operation land once: drawn for an
// operation before its save, recorded with it in its transaction
// (T_Pos_VipOperation) and carried by its journal rows (FOperationID), so
// that a save tried again after its answer was lost finds it there instead
// of applying it a second time, on the shop's account set as on head office.
//
//   const std::string id = QelMCardManage::OperationId::make();
//   QelMCardManage::OperationId::record(*connection, id, statements);   // inside the save's transaction
//   if (QelMCardManage::OperationId::saved(id)) ...                     // after a save that failed
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sqldb/Value.h"

namespace ado {
class Connection;
}

namespace QelMCardManage {

class OperationId {
public:
    // A new operation identifier: 32 hexadecimal digits, the time in
    // milliseconds (12) and then digits drawn at random (20), so that later
    // identifiers sort after earlier ones. Raises error 57 when the system
    // cannot give random bytes (a failure that waiting does not mend).
    static std::string make();

    // Records a money operation's identifier on the connection, inside the
    // operation's transaction; the operation's journal rows carry the same
    // FOperationID. Raises the database's error (a key violation when the
    // operation is there already: a retry of a save that landed).
    static void record(ado::Connection& connection, const std::string& operationId);
    // The same, followed by the operation's statements (with the values of
    // their "?" parameters) in the same run of the engine: a batch that stops at
    // the identifier runs none of them.
    static void record(ado::Connection& connection, const std::string& operationId, std::string_view statements,
                       const std::vector<sqldb::Value>& parameters = {});

    // True when the connection's database holds the operation (the account
    // set, or head office). Raises the database's error.
    static bool recorded(ado::Connection& connection, const std::string& operationId);

    // True when the login's account set holds the operation: a save that
    // failed with a broken connection may have landed all the same. Raises
    // when the account set cannot be read.
    static bool saved(const std::string& operationId);

    // Whether head office holds the operation, asked on a connection of its
    // own (a COMMIT whose connection broke may have landed there) once the
    // writers of head office at that moment have finished; nothing when head
    // office cannot be asked. Raises nothing. anyInstallation: asked on the
    // enrolment's connection, which head office gives an installation it
    // refuses too (one taken over, handing its changes over).
    static std::optional<bool> onHeadOffice(const std::string& operationId, bool anyInstallation = false);
};

}  // namespace QelMCardManage
