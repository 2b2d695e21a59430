#pragma once
// The salted hash the cache keeps of a company password once it was
// accepted, so that no password stays in memory in the clear. A light
// setting of the system's password hashing: the hash lives only in this
// process's memory and is checked on every cached answer.
#include <string>

namespace Sorvin123 {

std::string hashPassword(const std::string& password);
// Compared in constant time; False for an unreadable hash.
bool matchesPasswordHash(const std::string& password, const std::string& hash);

}  // namespace Sorvin123
