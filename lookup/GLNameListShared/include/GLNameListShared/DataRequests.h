#pragma once
// The rows a name list fills as the popup reads them: the DataRequest event
// of the popup's current row store (its Data), followed when the popup
// takes another store, and let go with this object.
//
//   glnamelist::DataRequests requests_;
//   requests_.follow(popup, [this](int32_t row) { onDataRequest(row); });
#include <cstdint>
#include <functional>

#include "automation/Object.h"

namespace glnamelist {

class PopupList;

class DataRequests {
public:
    DataRequests() = default;
    DataRequests(const DataRequests&) = delete;
    DataRequests& operator=(const DataRequests&) = delete;
    ~DataRequests();

    // `onRow` answers the DataRequest event of the popup's current row store
    // (with the row it asks for; 0 where the event names none), in place of
    // the handler given for the store followed before. Nothing changes while
    // the store is the same one. Errors of the popup reach the caller.
    void follow(PopupList& popup, std::function<void(int32_t row)> onRow);

private:
    automation::ObjectPtr data_;
    int cookie_ = 0;
};

}  // namespace glnamelist
