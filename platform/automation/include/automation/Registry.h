#pragma once
// The registry of programmatic identifiers: creates objects by ProgID
// ("Project.Class", compared without regard to case), with aliases (one class
// answering to a Qel... and a Zar... name) and global (application) objects.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "automation/Callback.h"
#include "automation/CaseInsensitive.h"
#include "automation/Object.h"

namespace automation {

class Registry {
public:
    using Factory = Callback<ObjectPtr()>;

    Registry();

    // The process-wide registry.
    static Registry& instance();

    // Registers a creatable class; re-registering a ProgID replaces it.
    void add(std::string_view progId, Factory factory, std::vector<std::string> aliases = {});
    template <class T>
    void addClass(std::string_view progId, std::vector<std::string> aliases = {}) {
        add(
            progId, [] { return std::make_shared<T>(); }, std::move(aliases));
    }
    // Registers a global (application) object: create() hands out this one instance.
    void addGlobal(std::string_view progId, ObjectPtr instance);
    void remove(std::string_view progId);
    bool contains(std::string_view progId) const;
    std::vector<std::string> progIds() const;

    // Error 429 when the ProgID is unknown; the factory's own errors pass on.
    ObjectPtr create(std::string_view progId) const;

    // Registers entries for the lifetime of a scope and restores what was
    // there before when it ends (tests put stand-ins in place this way).
    class Override {
    public:
        explicit Override(Registry& registry = Registry::instance()) : registry_(registry) {}
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;
        Override& add(std::string_view progId, Factory factory);
        Override& addGlobal(std::string_view progId, ObjectPtr instance);
        Override& remove(std::string_view progId);

    private:
        void remember(std::string_view progId);
        Registry& registry_;
        std::vector<std::pair<std::string, std::optional<Factory>>> saved_;
    };

private:
    const Factory& factoryOf(std::string_view progId) const;

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Factory, CaseInsensitiveHash, CaseInsensitiveEqual> entries_;
    // Changes with every registration and removal (and is never the same in
    // two registries), so that a name's entry found before is known to be
    // the one that is there now.
    std::uint64_t generation_;
    friend class Override;
};

}  // namespace automation
