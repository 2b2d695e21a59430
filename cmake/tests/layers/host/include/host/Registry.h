#pragma once
// Objects created by programmatic identifier: whoever registers one hands
// out its objects to whoever names it.
using Factory = void* (*)();
void add(const char* progId, Factory factory);
void* CreateObject(const char* progId);
