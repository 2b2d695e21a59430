#include "host/Registry.h"
// The viewer that hostui registers by its identifier's constant.
void* byConstant() { return CreateObject("Ui.Viewer"); }
