// Precompiled for every test program: what Library.h holds plus GoogleTest.
// GoogleMock stays out: no test uses it, and it made the header a quarter
// larger, which every test batch pays for when it loads the header.
#include "Library.h"

#include <gtest/gtest.h>
