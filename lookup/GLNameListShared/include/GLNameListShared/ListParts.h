#pragma once
// The parts of a general-ledger name list that this library holds, declared
// for the list's public header: its popup, the rows it fills on request and
// the table of its list types (a friend of the list: ListTypes.h).
namespace glnamelist {

class DataRequests;
class PopupList;
template <class List>
struct ListType;
template <class List>
class ListTypeTable;

}  // namespace glnamelist
