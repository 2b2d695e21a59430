#pragma once
// The database's own hold of each column the column rules keep unique (a
// card's face number, a counter's code, a cashier's name ...): a unique index
// of the rows whose value is not blank (blanks may be shared), which a writer
// beside the write's own check cannot pass either. The engine writes it for
// each backend; its name is columnrules::uniqueIndexName.
#include <string>
#include <vector>

namespace sqldb {
class DbConnection;
}

namespace schema {

// Makes each such index the database lacks, for every table of the rules it
// holds. Where the rows hold a value twice already the index is not made and
// the rows stay as they are (the write's check still refuses a new one): the
// answer names them, a text each in the clerk's words. Raises sqldb::DbError.
std::vector<std::string> makeUniqueIndexes(sqldb::DbConnection& db);

}  // namespace schema
