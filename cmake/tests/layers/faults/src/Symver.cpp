// dlopen under another name, bound to its versioned symbol.
extern "C" void* openModule(const char* file, int mode);
__asm__(".symver openModule, dlopen@GLIBC_2.34");
void* symver() { return openModule("libuimodule.so", 2); }
