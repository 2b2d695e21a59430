/*
 * The doubled value must fit an int; twice(-3) gives -6.
 */
#include "shared/Shared.h"
int twice(int n) { return 2 * n; }
