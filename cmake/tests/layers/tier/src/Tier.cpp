#include "tier/Tier.h"
#include "host/Notice.h"
void refuse() { showInformation("no"); }
