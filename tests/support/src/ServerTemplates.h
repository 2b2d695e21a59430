#pragma once
// The template databases of the test server, one per kind of database: the
// schema made through the T-SQL engine, plus the balance functions. Making
// them costs a test program seconds of processor time (every DDL statement
// passes the engine and the server's event trigger), so the build folder's
// kept cluster folder holds them made once (PgCluster), and every cluster
// copied from it starts with them.

#include <string>

#include "testsupport/DatabaseKind.h"

namespace sqldb {
class PgConnection;
}

namespace testsupport {

// The template's name on a cluster that starts with it.
std::string serverTemplateName(DatabaseKind kind);
// Makes a kind's schema in an empty database.
void makeServerTemplate(sqldb::PgConnection& pg, DatabaseKind kind);
// The template of a database with no tables, only the functions the T-SQL
// engine and the balance codec need on the server (PgCluster::createEngineDatabase).
extern const char* const kEngineTemplateName;
void makeEngineTemplate(sqldb::PgConnection& pg);
// What the templates are made of: the builds of the libraries that make
// them (schema scripts, engine, server functions, this support library).
// A kept folder made from other builds is made again.
std::string serverTemplatesStamp();

}  // namespace testsupport
