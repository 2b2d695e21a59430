#include "host/Registry.h"
// The notice that hostui registers by a constant written with parentheses.
void* byParentheses() { return CreateObject("Ui.Notice"); }
