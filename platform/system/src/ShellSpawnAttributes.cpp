/*
 * Prepares posix_spawn attributes that carry an empty signal mask and a list of five signals to
 * put back to their default action.
 */
#include "system/ShellSpawnAttributes.h"

#include <signal.h>

namespace sys {

ShellSpawnAttributes::ShellSpawnAttributes() {
    ::posix_spawnattr_init(&attributes_);
    sigset_t none, defaults;
    ::sigemptyset(&none);
    ::sigemptyset(&defaults);
    for (int signal : {SIGTERM, SIGINT, SIGCHLD, SIGPIPE, SIGHUP}) ::sigaddset(&defaults, signal);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    ::posix_spawnattr_setsigdefault(&attributes_, &defaults);
    ::posix_spawnattr_setflags(&attributes_, flags_);
}

ShellSpawnAttributes::~ShellSpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }

void ShellSpawnAttributes::leadOwnGroup() {
    ::posix_spawnattr_setpgroup(&attributes_, 0);
    // setflags replaces the whole set, so the new bit joins those kept in flags_.
    flags_ |= POSIX_SPAWN_SETPGROUP;
    ::posix_spawnattr_setflags(&attributes_, flags_);
}

}  // namespace sys
