#pragma once

#include <string>
#include <vector>

#include "schema/Scripts.h"

namespace schema {

enum class ObjectKind { Table, View };

// A table or view that a database's scripts create.
struct SchemaObject {
    std::string name;
    ObjectKind kind;
};

// The tables and views the given scripts create, in the order they are
// created (read from their "create table" and "create view" statements).
std::vector<SchemaObject> objectsCreatedBy(const std::vector<Script>& scripts);

std::vector<SchemaObject> accountSetObjects();
std::vector<SchemaObject> accountControlObjects();

}  // namespace schema
