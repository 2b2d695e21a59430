#pragma once
// What the two general-ledger name lists share around their list types: the
// keys that open a list, the window subclasser they hook a box with, the
// table that gives each list type its number list and name search, with the
// six types both lists serve, and the unit list of a group.
//
//   // In a member of GLNameList (a friend of ListTypeTable<GLNameList>):
//   static const glnamelist::ListTypeTable<GLNameList> kTypes(
//       {nlAccount, nlCurrency, nlItemClass, nlItem, nlUnit, nlSubMes},
//       {{nlSettleType, &GLNameList::listSettleTypes, nullptr}});
//   if (auto* t = kTypes.find(type)) (list.*t->numberList)();
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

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

// The numbers a list gives the six list types both lists serve.
struct LedgerListNumbers {
    int32_t account;
    int32_t currency;
    int32_t itemClass;
    int32_t item;
    int32_t unit;
    int32_t subMessage;
};

// A list's table of list types: the six both lists serve under its own
// numbers (accounts, currencies, item classes, items, units and
// sub-messages, each with List's number list and name search of that name:
// listAccounts and searchAccounts ...), then its own rows. A new list type
// is a row. List makes the table its friend: its queries are its own.
template <class List>
class ListTypeTable {
public:
    ListTypeTable(const LedgerListNumbers& n, std::initializer_list<ListType<List>> own)
        : rows_{{n.account, &List::listAccounts, &List::searchAccounts},
                {n.currency, &List::listCurrencies, &List::searchCurrencies},
                {n.itemClass, &List::listItemClasses, &List::searchItemClasses},
                {n.item, &List::listItems, &List::searchItems},
                {n.unit, &List::listUnits, &List::searchUnits},
                {n.subMessage, &List::listSubMessages, &List::searchSubMessages}} {
        rows_.insert(rows_.end(), own);
    }

    // The row of `type`; nullptr when the list knows no such type.
    const ListType<List>* find(int32_t type) const {
        for (const auto& t : rows_)
            if (t.type == type) return &t;
        return nullptr;
    }

private:
    std::vector<ListType<List>> rows_;
};

// Writes the units of a unit set (its Count and Item) whose Name contains
// `containing` (letter case counting; every unit when it is empty) into the
// popup at once, number and name, each with the picture `pictureOf` gives
// for its number, sorted by number, and shows it (by the box's location
// when `byLocation`). No unit hides the popup, which would still show the
// rows of an earlier search. Errors of the set pass to the caller.
void showUnits(PopupList& popup, const automation::ObjectPtr& units, const std::string& containing,
               const std::function<automation::Variant(const std::string& number)>& pictureOf, bool byLocation);

}  // namespace glnamelist
