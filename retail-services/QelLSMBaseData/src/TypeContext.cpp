/*
 * Gives each thread its own settings, created at first use.
 */
#include "TypeContext.h"

namespace QelLSMBaseData {

TypeContext& typeContext() {
    thread_local TypeContext context;
    return context;
}

}  // namespace QelLSMBaseData
