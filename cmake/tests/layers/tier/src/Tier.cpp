/*
 * Reaches the front end only through host: a message by the presenter, an object by its registered
 * name.
 */
#include "tier/Tier.h"
#include "host/Notice.h"
#include "host/Registry.h"
void refuse() { showInformation("no"); }
void* result() { return CreateObject("Ui.Result"); }
