#pragma once
// The source of the errors the service raises without one of its own, and
// of failures that carry no number (automation::TrapError(kDefaultSource)).
namespace Sorvin123 {

inline constexpr const char* kDefaultSource = "QelSvrmgr";

}  // namespace Sorvin123
