/*
 * Finds MsgBox by its symbol name at run time, giving 0 if no loaded module exports it.
 */
#include <dlfcn.h>
using Box = int (*)(const char*);
int lookup() {
    auto box = reinterpret_cast<Box>(dlsym(RTLD_DEFAULT, "_Z6MsgBoxPKc"));
    return box ? box("lookup") : 0;
}
