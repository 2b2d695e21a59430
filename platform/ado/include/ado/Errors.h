#pragma once
// A connection's Errors collection: the errors and messages of the last
// operation that reported any. Items are counted from 0.
#include <memory>
#include <vector>

#include "ado/Error.h"
#include "automation/Variant.h"

namespace ado {

class Errors : public automation::Object {
public:
    int32_t count() const { return static_cast<int32_t>(items_.size()); }
    std::shared_ptr<Error> item(const automation::Variant& index) const;
    void clear() { items_.clear(); }
    void refresh() {}

    void add(Error::Info info) { items_.push_back(std::make_shared<Error>(std::move(info))); }
    const std::vector<std::shared_ptr<Error>>& items() const { return items_; }

    const automation::ClassInfo& classInfo() const override;

private:
    std::vector<std::shared_ptr<Error>> items_;
};

}  // namespace ado
