/*
 * Loads the module at run time; dlopen returns null on failure, and the caller receives the
 * handle.
 */
#include <dlfcn.h>
void* loader() { return dlopen("libuimodule.so", RTLD_NOW); }
