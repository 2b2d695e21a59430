#pragma once
// An Access database file as the Jet providers see it: which engine wrote
// it, read by libmdb (mdbtools). A Jet 3 file is opened by the 3.51
// provider, a Jet 4 file by the 4.0 one; files of the later engines (.accdb)
// and anything else by neither.
#include <optional>
#include <string>

namespace ZarFunction {

class JetDatabaseFile {
public:
    // "Microsoft.Jet.OLEDB.3.51" or "Microsoft.Jet.OLEDB.4.0", or nothing
    // when the file cannot be read or is no Jet 3 or Jet 4 database.
    static std::optional<std::string> providerOf(const std::string& path);
};

}  // namespace ZarFunction
