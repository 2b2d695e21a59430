/*
 * Carries the details of one error as a value: they are filled into an Info, moved in at
 * construction and read back through getters, with no setter to change them later.
 */
#pragma once
// One entry of a connection's Errors collection.
#include <cstdint>
#include <string>

#include "automation/Object.h"

namespace ado {

class Error : public automation::Object {
public:
    struct Info {
        int32_t number = 0;
        std::string source;
        std::string description;
        int32_t nativeError = 0;
        std::string sqlState;
    };

    Error() = default;
    explicit Error(Info info) : info_(std::move(info)) {}

    int32_t number() const { return info_.number; }
    // Refers into this object, so a caller that outlives it needs a copy.
    const std::string& source() const { return info_.source; }
    const std::string& description() const { return info_.description; }
    int32_t nativeError() const { return info_.nativeError; }
    const std::string& sqlState() const { return info_.sqlState; }
    std::string helpFile() const { return {}; }
    int32_t helpContext() const { return 0; }
    const Info& info() const { return info_; }

    const automation::ClassInfo& classInfo() const override;

private:
    Info info_;
};

}  // namespace ado
