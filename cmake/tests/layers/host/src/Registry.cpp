#include "host/Registry.h"
#include <cstring>
namespace {
struct Entry {
    const char* progId;
    Factory factory;
};
Entry entries[8];
int count = 0;
}  // namespace
void add(const char* progId, Factory factory) { entries[count++] = {progId, factory}; }
void* CreateObject(const char* progId) {
    for (int i = 0; i < count; ++i)
        if (std::strcmp(entries[i].progId, progId) == 0) return entries[i].factory();
    return nullptr;
}
