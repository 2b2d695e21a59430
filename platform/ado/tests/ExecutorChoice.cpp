#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "ado/Ado.h"

#ifdef ADO_TESTS_WITH_TSQL
#include "tsql/Engine.h"
#endif

namespace {

// ADO_TEST_EXECUTOR=tsql runs every test with the T-SQL engine as the
// default executor (the statements of the tests are written so that both
// executors take them).
class ExecutorChoice : public ::testing::Environment {
public:
    void SetUp() override {
        const char* choice = std::getenv("ADO_TEST_EXECUTOR");
        if (!choice || std::string_view(choice) != "tsql") return;
#ifdef ADO_TESTS_WITH_TSQL
        tsql::installAsDefaultExecutor();
#else
        GTEST_FAIL() << "built without the T-SQL engine";
#endif
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new ExecutorChoice);

}  // namespace
