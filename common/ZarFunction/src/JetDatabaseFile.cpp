#include "JetDatabaseFile.h"

#include <mdbtools.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace ZarFunction {
namespace {

// The file's first bytes name a Jet database: libmdb is asked only about
// such files, since it tells whatever else it is given on standard error.
bool startsLikeAJetDatabase(const std::string& path) {
    char head[19] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(head, sizeof head)) return false;
    return head[0] == 0 && std::memcmp(head + 4, "Standard Jet DB", 15) == 0;
}

}  // namespace

std::optional<std::string> JetDatabaseFile::providerOf(const std::string& path) {
    if (!startsLikeAJetDatabase(path)) return std::nullopt;
    MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (!mdb) return std::nullopt;
    const guint32 version = mdb->f->jet_version;
    const auto pageSize = static_cast<std::uintmax_t>(mdb->fmt->pg_size);
    mdb_close(mdb);
    // A database file is made of whole pages of its engine's size.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size < pageSize || size % pageSize != 0) return std::nullopt;
    if (version == MDB_VER_JET3) return "Microsoft.Jet.OLEDB.3.51";
    if (version == MDB_VER_JET4) return "Microsoft.Jet.OLEDB.4.0";
    return std::nullopt;
}

}  // namespace ZarFunction
