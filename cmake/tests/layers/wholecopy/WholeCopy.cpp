#include "Dialogs.h"
// (The copied declaration stays unused: a call would reach ui by its symbol.)
int wholeCopy() { return 0; }
