#pragma once
// The VB runtime functions in one include.
#include "vb/Clock.h"
#include "vb/Constants.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Gbk.h"
#include "vb/Numbers.h"
#include "vb/Random.h"
#include "vb/Strings.h"
#include "vb/Utf8.h"
