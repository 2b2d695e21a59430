/*
 * Tells the kinds of test database apart, so ServerDatabase::copyOf copies the right template.
 */
#pragma once

namespace testsupport {

enum class DatabaseKind { AccountSet, HeadOffice, AccountControl };

}  // namespace testsupport
