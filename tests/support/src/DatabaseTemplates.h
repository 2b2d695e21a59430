#pragma once

#include <filesystem>

#include "testsupport/DatabaseKind.h"

namespace testsupport {

// Database files made once per test process from the schema and starting
// rows, which fixtures copy instead of running the scripts again.
class DatabaseTemplates {
public:
    // The template of a kind, made on first use. Thread-safe.
    static const std::filesystem::path& templateFor(DatabaseKind kind);
};

}  // namespace testsupport
