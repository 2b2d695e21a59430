#pragma once
// The form in which a PostgreSQL server keeps a password for SCRAM-SHA-256
// logins ("SCRAM-SHA-256$<iterations>:<salt>$<stored key>:<server key>"),
// made here with a count of iterations of our choosing: the server hands
// the count to every client that logs in, and the client derives its key
// from the password that many times. A server makes it with 4096.

#include <string>

namespace testsupport {

// Throws std::runtime_error when the cryptographic library fails.
std::string scramSecret(const std::string& password, int iterations);

}  // namespace testsupport
