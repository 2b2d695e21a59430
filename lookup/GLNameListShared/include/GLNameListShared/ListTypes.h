#pragma once
// What the two general-ledger name lists share around their list types: the
// keys that open a list, the window subclasser they hook a box with, the
// table that gives each list type its number list and name search, and the
// unit list of a group.
//
//   static const glnamelist::ListType<GLNameList> kTypes[] = {
//       {nlAccount, &GLNameList::listAccounts, &GLNameList::searchAccounts},
//   };
//   if (auto* t = glnamelist::findListType(kTypes, type)) (list.*t->numberList)();
#include <cstdint>
#include <functional>
#include <string>

#include "GLNameListShared/PopupList.h"
#include "automation/Object.h"

namespace glnamelist {

// The programmatic identifier of the subclasser that hooks the edit window.
inline constexpr const char* kSubclasserProgId = "QelSubClassLib.SubClass";
// F8 opens the number list, F9 the name search.
inline constexpr int32_t kF8 = 119;
inline constexpr int32_t kF9 = 120;

// The number list and the name search (nullptr: none) of one list type.
template <class List>
struct ListType {
    int32_t type;
    void (List::*numberList)();
    void (List::*nameSearch)();
};

// The row of `type` in `types`; nullptr when the list knows no such type.
template <class List, size_t N>
const ListType<List>* findListType(const ListType<List> (&types)[N], int32_t type) {
    for (const auto& t : types)
        if (t.type == type) return &t;
    return nullptr;
}

// Writes the units of a unit set (its Count and Item) whose Name contains
// `containing` (letter case counting; every unit when it is empty) into the
// popup at once, number and name, each with the picture `pictureOf` gives
// for its number, sorted by number, and shows it (by the box's location
// when `byLocation`). No unit hides the popup, which would still show the
// rows of an earlier search. Errors of the set pass to the caller.
void showUnits(PopupList& popup, const automation::ObjectPtr& units, const std::string& containing,
               const std::function<automation::Variant(const std::string& number)>& pictureOf, bool byLocation);

}  // namespace glnamelist
