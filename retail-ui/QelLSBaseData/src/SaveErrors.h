#pragma once
// How a window of the component tells the clerk that a save failed: a save
// refused over another clerk's change in plain words
// ("记录已被其他用户修改，请重新读取！"), any other error as the framework
// shows errors. The window keeps what was typed either way.
//
//   } catch (...) {
//       ShowSaveError(automation::TrapError());
//       return false;
//   }
#include "automation/Error.h"

namespace QelLSBaseData {

void ShowSaveError(const automation::ErrorState& error);
// "已保存": a save that leaves its window open says it stood.
void TellSaved();

}  // namespace QelLSBaseData
