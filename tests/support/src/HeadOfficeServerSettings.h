#pragma once
// Head office as a database of a throwaway server, the way a branch reaches
// it: settings of the fixture's own (a temporary settings file, which child
// processes inherit) mark server "HQSERVER" as that server, and the branch's
// "VIP" setting PosSavingServerDb names the database on it.
#include <memory>
#include <string>

#include "system/TemporarySettings.h"

namespace testsupport {

class PgCluster;

class HeadOfficeServerSettings {
public:
    // The settings, alive while the object lives.
    explicit HeadOfficeServerSettings(PgCluster& server);
    // "HQSERVER/<database>/<user>/<password>".
    std::string posSavingServerDb(const std::string& database) const;

private:
    PgCluster& server_;
    std::unique_ptr<sys::TemporarySettings> settings_;
};

}  // namespace testsupport
