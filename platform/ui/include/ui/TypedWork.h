#pragma once
// What a window holds that the clerk typed and has not saved, and the one
// question asked before anything drops it. A window that holds typed values
// gives its rule once (Form::guardTypedWork); closing it by any road (its
// close box, q at the terminal or in a script, 取消 or Esc that unload it)
// then asks first, and each road of its own that would put other values in
// their place (a new query or search, a move to another record, a new
// record) asks by Form::mayDropTypedWork() before it goes on:
//
//   guardTypedWork({
//       .holds = [this] { return changed_; },   // typed and not saved
//       .save = [this] { return save(); },       // false: refused or failed, already told
//       .drop = [this] { changed_ = false; },    // the clerk let it go
//   });
//   void search() {
//       if (!mayDropTypedWork()) return;         // the clerk kept what he typed
//       ...
//   }
//
// The question is the window's own or "数据已经修改，是否保存？": 是 saves
// (and the window stays, with what was typed, where the save fails), 否
// drops, 取消 keeps the window as it was.
//
// A run that ends with nobody left to ask (the end of the input or of a
// script, a stop by a signal) tells what it drops instead
// (Application::typedWorkLeft); a stop says it with its farewell:
//
//   } catch (const automation::StopRequested& stop) {
//       throw ui::stopNamingTypedWork(stop);   // before the forms are forgotten
//   }
#include <functional>
#include <string>

#include "automation/StopRequest.h"

namespace ui {

struct TypedWorkRule {
    // True while the window holds values typed and not saved.
    std::function<bool()> holds;
    // Saves them; false when the save was refused or failed (the window has
    // told why): the road stops and the window keeps what was typed.
    std::function<bool()> save;
    // The clerk chose to drop them: the window forgets that it holds them.
    std::function<void()> drop;
    // The question in the window's own words; empty: "数据已经修改，是否保存？".
    std::string question;
    // The message box's title; empty: "信息提示".
    std::string title;
};

// The stop, with what it leaves undone followed by the typed work the
// loaded windows hold and the stop drops.
automation::StopRequested stopNamingTypedWork(const automation::StopRequested& stop);

}  // namespace ui
