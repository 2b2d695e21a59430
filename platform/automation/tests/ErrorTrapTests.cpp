/*
 * Pins down how an exception caught at a boundary becomes a numbered ErrorState and the last error
 * in Err(). Failures are thrown inside small lambdas; trapped() hands them to TrapError, and the
 * tests compare the returned state with Err(). Session stops and exceptions not derived from
 * std::exception must come out again untouched. RaiseAgain turns a state back into an exception,
 * and DropError swallows a failure, leaving it in Err() for one reason only.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

#include "automation/ErrorTrap.h"

using namespace automation;

namespace {

// A stop of a layer above, known here only by its base.
class TerminalClosed : public SessionStop {
public:
    TerminalClosed() : SessionStop("input ended") {}
};

// A failure of a layer above that carries a number of its own.
class LedgerFull : public std::runtime_error {
public:
    LedgerFull() : std::runtime_error("the ledger is full") {}
};

std::optional<ErrorState> ledgerFullState(const std::exception& failure) {
    // An empty result declines the failure, so other exceptions keep their usual translation.
    if (!dynamic_cast<const LedgerFull*>(&failure)) return std::nullopt;
    return ErrorState{4711, "Ledger", failure.what(), {}, 0};
}

// Initializing this constant registers the translator before the tests run; the first test asserts
// the result.
const bool ledgerFullTranslated = addErrorTranslator(ledgerFullState);  // as a layer adds its own

// TrapError is given no exception, so it has to be called inside the handler, where the current
// one can still be reached. What it refuses to translate leaves this function as a throw, which
// the tests of stops rely on.
ErrorState trapped(const std::function<void()>& failure, std::string_view defaultSource = {}) {
    try {
        failure();
    } catch (...) {
        return TrapError(defaultSource);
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
        {"translated failure", [] { throw LedgerFull(); }, 4711, "Ledger", "the ledger is full"},
    };
    ASSERT_TRUE(ledgerFullTranslated);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Err() outlives a case, so without this a number left by the case before could satisfy
        // the checks below.
        Err().clear();
        ErrorState state = trapped(c.failure);
        EXPECT_EQ(state.number, c.number);
        EXPECT_EQ(state.source, c.source);
        EXPECT_EQ(state.description, c.description);
        EXPECT_EQ(Err().number(), c.number);
        EXPECT_EQ(Err().description(), c.description);
    }
}

TEST(ErrorTrap, AFailureWithoutANumberTakesTheDefaultSource) {
    // The default source only fills a gap: the plain runtime_error has no source and gets
    // "QelSvrmgr", while "Inner" and the translator's "Ledger" stay.
    EXPECT_EQ(trapped([] { throw std::runtime_error("disk gone"); }, "QelSvrmgr").source, "QelSvrmgr");
    EXPECT_EQ(trapped([] { raise(5, "Inner", "bad call"); }, "QelSvrmgr").source, "Inner");
    EXPECT_EQ(trapped([] { throw LedgerFull(); }, "QelSvrmgr").source, "Ledger");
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
    try {
        // Without a new source the state's own is used, so Err() goes from "Outer.Member" back to
        // "Inner"; the first RaiseAgain left the state as it was.
        RaiseAgain(state);
        FAIL() << "RaiseAgain returned";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), err::TypeMismatch);
        EXPECT_EQ(e.source(), "Inner");
        EXPECT_EQ(Err().source(), "Inner");
    }
}

TEST(ErrorTrap, ADroppedFailureStaysInErrOnlyAsAFailureValue) {
    auto drop = [](Dropped reason, const std::function<void()>& failure) {
        Err().clear();
        try {
            failure();
        } catch (...) {
            DropError(reason);
        }
    };
    // For these reasons Err() must read 0 afterwards, even though the failure carried a number.
    for (Dropped reason : {Dropped::Look, Dropped::Convenience, Dropped::Probe, Dropped::Cleanup, Dropped::Record}) {
        drop(reason, [] { raise(err::TypeMismatch, "Inner", "bad amount"); });
        EXPECT_EQ(Err().number(), 0);
    }
    drop(Dropped::FailureValue, [] { throw std::runtime_error("disk gone"); });
    EXPECT_EQ(Err().number(), err::InternalError) << "the caller reads why it got the failure value";
    EXPECT_EQ(Err().description(), "disk gone");
    // The reason makes no difference to a stop or a foreign exception: DropError lets both out of
    // the handler.
    EXPECT_THROW(drop(Dropped::Look, [] { throw TerminalClosed(); }), TerminalClosed);
    EXPECT_THROW(drop(Dropped::Cleanup, [] { throw 42; }), int);
}
