#pragma once
// A named group of shared values, each reached through SharedProperty handles.
#include <memory>
#include <string>

#include "ZarGlobal/SharedProperty.h"

namespace ZarGlobal {

class SharedPropertyGroup : public automation::Object {
public:
    SharedPropertyGroup();
    const automation::ClassInfo& classInfo() const override;

    // A new handle for `name`; the property is created with the Empty value
    // when absent. `exists` tells whether it was there before.
    std::shared_ptr<SharedProperty> createProperty(const std::string& name, bool& exists);
    bool existProperty(const std::string& name) const;
    // A new handle for an existing property; error 100 when absent.
    std::shared_ptr<SharedProperty> property(const std::string& name);

private:
    std::shared_ptr<lumo::Dictionary> values_;
};

}  // namespace ZarGlobal
