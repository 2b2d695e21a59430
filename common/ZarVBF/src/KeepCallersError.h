#pragma once
// For routines that absorb the failures of what they call: the caller's Err
// is as it was when the routine returns, whatever was raised and caught
// inside, so a handler that shows or translates a message before reporting
// its own error still finds that error.
#include "automation/Error.h"

namespace ZarVBF {

class KeepCallersError {
public:
    KeepCallersError() : saved_(automation::Err().save()) {}
    ~KeepCallersError() { automation::Err().restore(saved_); }
    KeepCallersError(const KeepCallersError&) = delete;
    KeepCallersError& operator=(const KeepCallersError&) = delete;

private:
    automation::ErrorState saved_;
};

}  // namespace ZarVBF
