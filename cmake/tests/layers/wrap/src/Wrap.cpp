#include "wrap/Wrap.h"
