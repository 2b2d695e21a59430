#pragma once
// The attributes for posix_spawn of a program that runs as from a shell:
// no signal blocked, and SIGTERM, SIGINT, SIGCHLD, SIGPIPE and SIGHUP at
// their defaults. A starting program that blocks signals to read them from
// its own loop, or ignores some, would otherwise pass that on, and what it
// started would go on running when asked to end.
//
//     sys::ShellSpawnAttributes attributes;
//     attributes.leadOwnGroup();    // optional: a process group named by its id
//     ::posix_spawn(&pid, path, nullptr, attributes.get(), argv, envp);
#include <spawn.h>

namespace sys {

class ShellSpawnAttributes {
public:
    ShellSpawnAttributes();
    ~ShellSpawnAttributes();
    ShellSpawnAttributes(const ShellSpawnAttributes&) = delete;
    ShellSpawnAttributes& operator=(const ShellSpawnAttributes&) = delete;

    // The program leads a process group of its own, named by its id.
    void leadOwnGroup();
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
    short flags_ = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
};

}  // namespace sys
