#pragma once
// The picker of the member-card windows (F7, a cell's lookup) is another
// component: while it is not built, the middle tier raises "class not
// registered" or "no such member" and the box or cell simply takes typing.

namespace QelCardManage {

// To be called inside a catch block around a picker: true, the failure
// dropped as a probe, where the picker is missing; false otherwise, with the
// failure trapped into Err for the caller to tell.
bool PickerMissing();

}  // namespace QelCardManage
