#pragma once
// Shared values of one process, as named groups of named values.
#include <memory>
#include <string>

#include "ZarGlobal/SharedPropertyGroup.h"

namespace ZarGlobal {

// Accepted by CreatePropertyGroup for compatibility; neither changes anything.
enum LockModes : int32_t { LockSetGet = 0, LockMethod = 1 };
enum ReleaseModes : int32_t { Standard = 0, Process = 1 };

class SharedPropertyGroupManager : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    // The group stored under `name`, created when absent; `exists` tells
    // whether it was there before. The modes are not used.
    std::shared_ptr<SharedPropertyGroup> createPropertyGroup(const std::string& name, int32_t isoMode, int32_t relMode,
                                                             bool& exists);
    // The group, created when absent.
    std::shared_ptr<SharedPropertyGroup> group(const std::string& name);

private:
    std::shared_ptr<lumo::Dictionary> groups_ = lumo::Dictionary::create();  // name to group
};

}  // namespace ZarGlobal
