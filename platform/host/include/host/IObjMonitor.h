#pragma once
// The object factory's call monitor. The factory asks IsMonitor of every
// object it creates; the objects accepted get the monitor attached, and every
// call into them is reported (entry and leave, strictly nested) through the
// automation layer's CallMonitor.
#include "automation/Object.h"

namespace host {

class IObjMonitor : public automation::CallMonitor {
public:
    // Whether calls into `obj` are to be watched.
    virtual bool isMonitor(automation::Object& obj) = 0;
    virtual bool detail() const { return true; }
};

}  // namespace host
