#pragma once
// Where the databases of "Provider=SQLOLEDB.1" connections live.
//
// The data folder is, in this order of precedence:
//   1. the folder given to setDataDirectory() (tests and hosts that know better);
//   2. the environment variable RETAIL_DATA_DIR, when set and not empty;
//   3. $XDG_DATA_HOME/retail-member/data, when XDG_DATA_HOME is set;
//   4. $HOME/.local/share/retail-member/data.
//
// A connection to server S and catalogue C opens the file
//   <data folder>/<c>.db            when S names this computer, and
//   <data folder>/<s>/<c>.db        for any other server,
// where <c> and <s> are the names in lower case (so that names compare without
// regard to case, as the server did), with every character other than a letter,
// a digit, ".", "-", "_" or a non-ASCII character replaced by "_", and a name
// that begins with "." prefixed by "_" (no name can leave the folder).
// This computer is "", ".", "(local)", "localhost", "127.0.0.1", "::1" or the
// host name; a port (",1433") and a "tcp:" prefix are ignored; a named instance
// ("HQ\SHOP") becomes part of the folder name ("hq_shop", "(local)\SHOP" ->
// "local_shop").
//
// The file must exist: opening an unknown catalogue fails as a server refuses
// a login to a database it does not have. Three-part names in SQL text
// ("AcctCtl.dbo.t_ad_Company") resolve by the same rule on the same server.
#include <optional>
#include <string>
#include <string_view>

namespace ado {

std::string dataDirectory();
// An empty path returns to the environment's rule.
void setDataDirectory(std::string path);

// The folder of a server's databases (the data folder itself for this computer).
std::string serverDirectory(std::string_view server);
// The database file of a catalogue on a server.
std::string catalogFile(std::string_view server, std::string_view catalog);

// A name as it appears in a file name (lower case, unsafe characters replaced).
std::string safeFileName(std::string_view name);
bool isLocalServer(std::string_view server);

}  // namespace ado
