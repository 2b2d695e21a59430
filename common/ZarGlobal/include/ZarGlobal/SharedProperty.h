#pragma once
// A handle onto one value of a shared-property group: every handle made for
// the same name of the same group reads and writes the same value, and a
// handle keeps the group's values alive.
#include <memory>
#include <string>

#include "automation/ClassInfo.h"
#include "lumo/Dictionary.h"

namespace ZarGlobal {

class SharedProperty : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    // The stored value (an object comes back as the same reference). Error 91
    // on a handle that no group made.
    automation::Variant value() const;
    // Stores a copy of the value, or the reference when it holds an object.
    void setValue(const automation::Variant& value);

private:
    friend class SharedPropertyGroup;
    void bind(std::shared_ptr<lumo::Dictionary> values, std::string name);

    std::shared_ptr<lumo::Dictionary> values_;
    std::string name_;
};

}  // namespace ZarGlobal
