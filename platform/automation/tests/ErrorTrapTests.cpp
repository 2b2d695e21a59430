#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "automation/ErrorTrap.h"

using namespace automation;

namespace {

// A stop of a layer above, known here only by its base.
class TerminalClosed : public SessionStop {
public:
    TerminalClosed() : SessionStop("input ended") {}
};

ErrorState trapped(const std::function<void()>& failure) {
    try {
        failure();
    } catch (...) {
        return TrapError();
    }
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

}  // namespace

TEST(ErrorTrap, EveryFailureBecomesANumberedErrorAndTheLastError) {
    struct Case {
        const char* what;
        std::function<void()> failure;
        int32_t number;
        const char* source;
        const char* description;
    };
    const Case cases[] = {
        {"numbered", [] { raise(-2147203000, "Card.Save", "已有业务发生"); }, -2147203000, "Card.Save", "已有业务发生"},
        {"out of memory", [] { throw std::bad_alloc(); }, err::OutOfMemory, "", "Out of memory"},
        {"programming error", [] { throw std::out_of_range("row 7 of 6"); }, err::InternalError, "", "row 7 of 6"},
        {"library failure", [] { throw std::runtime_error("disk gone"); }, err::InternalError, "", "disk gone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Err().clear();
        ErrorState state = trapped(c.failure);
        EXPECT_EQ(state.number, c.number);
        EXPECT_EQ(state.source, c.source);
        EXPECT_EQ(state.description, c.description);
        EXPECT_EQ(Err().number(), c.number);
        EXPECT_EQ(Err().description(), c.description);
    }
}

TEST(ErrorTrap, SessionStopsAndForeignExceptionsPassUnchanged) {
    Err().clear();
    EXPECT_THROW(trapped([] { throw TerminalClosed(); }), TerminalClosed);
    EXPECT_THROW(trapped([] { throw SessionStop("the script ended"); }), SessionStop);
    EXPECT_THROW(trapped([] { throw 42; }), int);
    EXPECT_EQ(Err().number(), 0);  // a stop is nobody's error
}

TEST(ErrorTrap, RaiseAgainKeepsNumberAndTextUnderTheNewSource) {
    ErrorState state = trapped([] { raise(err::TypeMismatch, "Inner", "bad amount"); });
    try {
        RaiseAgain(state, "Outer.Member");
        FAIL() << "RaiseAgain returned";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), err::TypeMismatch);
        EXPECT_EQ(e.source(), "Outer.Member");
        EXPECT_EQ(e.description(), "bad amount");
        EXPECT_EQ(Err().source(), "Outer.Member");
    }
}
