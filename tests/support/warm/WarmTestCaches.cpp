// Makes this build folder's test caches (the template database files and the
// test server's kept folder) as the last steps of the build, so that the
// tests find them made. Made by the first test that needs them instead, they
// held every other test that needs them waiting at the start of the tests'
// stage, while the build's processors had the time to make them. A cache
// that cannot be made is left for the tests to make and report: the build
// does not fail for it.
#include <cstdio>
#include <exception>

#include "DatabaseTemplates.h"
#include "testsupport/PgCluster.h"

int main() {
    using testsupport::DatabaseKind;
    try {
        for (DatabaseKind kind : {DatabaseKind::AccountSet, DatabaseKind::HeadOffice, DatabaseKind::AccountControl})
            testsupport::DatabaseTemplates::templateFor(kind);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The template databases of the tests were not made ahead: %s\n", e.what());
    }
    try {
        testsupport::PgCluster server;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The test server's folder was not made ahead: %s\n", e.what());
    }
    return 0;
}
