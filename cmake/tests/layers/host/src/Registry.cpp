/*
 * Keeps factories in order of registration and runs the matching one on each CreateObject.
 */
#include "host/Registry.h"
#include <string>
namespace {
struct Entry {
    std::string progId;
    Factory factory;
};
Entry entries[8];
int count = 0;
}  // namespace
void add(std::string_view progId, Factory factory) { entries[count++] = {std::string(progId), factory}; }
// The first registration of a name wins; an unknown name gives null, as a factory may too.
void* CreateObject(const char* progId) {
    for (int i = 0; i < count; ++i)
        if (entries[i].progId == progId) return entries[i].factory();
    return nullptr;
}
