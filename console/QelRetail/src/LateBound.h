#pragma once
// Small helpers for late-bound calls on what other objects hand back.
#include "automation/Object.h"

namespace QelRetail {

// The object a Variant holds, kept alive by the caller (error 91 for
// Nothing, 424 for no object).
inline automation::ObjectPtr held(const automation::Variant& v) { return automation::objectOf(v).shared_from_this(); }

// obj(key) through the object's default member.
inline automation::Variant itemOf(automation::Object& obj, const automation::Variant& key) {
    automation::Variant args[] = {key};
    return obj.invoke(automation::DispIdValue, automation::CallType::Get, args);
}

}  // namespace QelRetail
