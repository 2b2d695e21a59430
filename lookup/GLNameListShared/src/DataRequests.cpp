/*
 * Keeps one DataRequest connection on the popup's current row store, moves it when the popup hands
 * out a different store, and drops it on destruction.
 */
#include "GLNameListShared/DataRequests.h"

#include <span>

#include "GLNameListShared/PopupList.h"

namespace glnamelist {

DataRequests::~DataRequests() {
    if (data_ && cookie_) data_->events().disconnect(cookie_);
}

void DataRequests::follow(PopupList& popup, std::function<void(int32_t row)> onRow) {
    auto data = popup.data();
    // An unchanged store keeps the handler it already has; the new onRow is not used then.
    if (data == data_) return;
    if (data_ && cookie_) data_->events().disconnect(cookie_);
    data_ = data;
    cookie_ = data->events().connect("DataRequest", [onRow = std::move(onRow)](std::span<automation::Variant> args) {
        onRow(args.empty() ? 0 : args[0].toLong());
    });
}

}  // namespace glnamelist
