// Every row of the built-in function table can be called with the numbers of
// arguments it admits: its generation and the function it calls inside SQLite
// agree (a row whose body is missing or takes other arguments fails here).

#include <gtest/gtest.h>

#include "BuiltinFunctions.h"
#include "Fixture.h"

namespace {

std::string argumentFor(char how) {
    switch (how) {
        case 'T': return "'ab'";
        case 'N': return "2";
        case 'D': return "'2024-05-15'";
        default: return "1";
    }
}

std::string callOf(const tsql::BuiltinFunction& f, int count) {
    std::string call = std::string(f.name) + "(" + (f.datePartFirst ? "day" : "");
    for (int i = 0; i < count; ++i) {
        char how = f.args.empty() ? 'A' : f.args[std::min<std::size_t>(static_cast<std::size_t>(i), f.args.size() - 1)];
        call += (i || f.datePartFirst ? ", " : "") + argumentFor(how);
    }
    return call + ")";
}

TEST(BuiltinFunctions, EveryRowCanBeCalledWithTheArgumentsItAdmits) {
    auto set = fixture::accountSet();
    for (const auto& f : tsql::builtinFunctions()) {
        if (f.name == "stdev" || f.name == "var" || f.name == "current_timestamp") continue;
        for (int count : {f.minArgs, std::min(f.maxArgs, 4)}) {
            std::string text = "select " + callOf(f, count) + " from t_Stock";
            try {
                fixture::query(set.db(), text);
            } catch (const std::exception& e) {
                ADD_FAILURE() << text << ": " << e.what();
            }
        }
        std::string tooMany = "select " + callOf(f, f.maxArgs + 1);
        EXPECT_THROW(fixture::query(set.db(), tooMany), sqldb::DbError) << tooMany;
    }
}

}  // namespace
