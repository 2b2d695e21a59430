#pragma once
// Stand-ins for middle-tier classes: an object that declares a TransMode (or
// none) and whose "Run" runs what the test gives it.
#include <functional>
#include <memory>
#include <optional>

#include "automation/DynamicObject.h"
#include "host/TransMode.h"

inline std::shared_ptr<automation::DynamicObject> makeStubTier(std::optional<host::TransMode> mode,
                                                               std::function<void()> body) {
    auto tier = std::make_shared<automation::DynamicObject>("StubTier");
    if (mode) tier->property("TransMode", automation::Variant(static_cast<int32_t>(*mode)));
    tier->on("Run", [body = std::move(body)](auto) {
        body();
        return automation::Variant();
    });
    return tier;
}
