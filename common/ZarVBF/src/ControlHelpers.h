#pragma once
// XWF's helpers for controls of the caller's forms, reached by late binding
// (the control must answer the members named; a missing member raises the
// late-binding error), and its window helpers over the window handles of
// the user-interface layer.
#include <cstdint>
#include <string_view>

#include "automation/Object.h"

namespace ZarVBF {

// SelStart = 0, SelLength = Len(Text).
void selectCtrl(automation::Object& ctl);
// The first row (from 0) of a list or combo box whose ItemData is `data`.
// Found: selected when `selectControl`, its index returned. Not found: -1
// without touching the box when not `selectControl`; else ListIndex
// becomes `fallback` (-1 for an empty box) and the box's ListIndex is the
// result.
int32_t selectItemData(automation::Object& lst, int32_t data, bool selectControl = true, int32_t fallback = -1);
// The same by the row's text (List(i)), compared exactly.
int32_t selectItemName(automation::Object& lst, std::string_view name, bool selectControl = true,
                       int32_t fallback = -1);
// True for a standard text box that is read-only; false for anything else,
// which is not asked anything.
bool isTextReadOnly(const automation::ObjectPtr& txt);
// Every control of the form that has a MaxLength and a window gets that
// limit as a limit in bytes of the ANSI code page (a Chinese character
// takes two); controls that cannot are passed over.
void setMaxLength(automation::Object& form);

// The outermost window that holds `hWnd` (its form for a control, then the
// form's owner as SetOwnerWindow set it); 0 when it has none.
int32_t getParentWindow(int32_t hWnd);
// Makes `hWndParent` the owner of `hWndChild` when both are windows.
void setOwnerWindow(int32_t hWndChild, int32_t hWndParent);
// Puts a control into a container control of its form; anything else is
// recorded as an owner relation, as SetParent of two top-level windows does.
void setParentWindow(int32_t hWndChild, int32_t hWndParent);

}  // namespace ZarVBF
