// Precompiled for every test program: what Library.h holds plus GoogleTest.
#include "Library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
