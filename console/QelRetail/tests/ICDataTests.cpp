// Inventory-control facts on a fixture account set, with the host system
// service and the host main object's cache as stand-ins.
#include <gtest/gtest.h>

#include "ConsoleStandIns.h"
#include "FixtureConnection.h"
#include "QelRetail/Application.h"
#include "QelRetail/ICData.h"
#include "lumo/Vector.h"
#include "system/TemporarySettings.h"
#include "ui/Session.h"

using automation::Variant;
using consoletest::ConsoleHost;

namespace {

class ICDataFacts : public ::testing::Test {
protected:
    ICDataFacts() : db_(host_.registry()) {
        host_.registry().add("QelMSystem.System", [this] {
            auto o = std::make_shared<automation::DynamicObject>("System");
            o->on("ISStarted", [this](std::span<Variant> a) -> Variant {
                // The journal says "login" only when the argument equals the host's current props
                // string, so a test that expects "ISStarted(login)" also checks what was passed.
                host_.journal.push_back("ISStarted(" +
                                        std::string(a[0].toString() == host_.propsString ? "login" : "?") + ")");
                if (serviceFails_) automation::raise(429, "System");
                return started_;
            });
            // Records the call and nothing more: started_ keeps its value, and the empty Variant
            // returned is what the tests expect ICData to report as false.
            o->on("SetStarted", [this](std::span<Variant> a) -> Variant {
                host_.journal.push_back("SetStarted(" + a[0].toString() + ")");
                return Variant();
            });
            // Answers true whenever it is reachable, so a false from ICData can only come from the
            // failure path.
            o->on("ISDisCivilExportSale", [this](std::span<Variant>) -> Variant {
                if (serviceFails_) automation::raise(429, "System");
                return true;
            });
            o->on("ISTimeOutDB", [this](std::span<Variant>) -> Variant {
                if (serviceFails_) automation::raise(429, "System");
                return timeOut_;
            });
            o->on("SetTimeOutDB", [this](std::span<Variant> a) -> Variant {
                timeOut_ = a[0].toBool();
                return Variant();
            });
            // Unlike its neighbours this does not raise when serviceFails_ is set. It still
            // returns two rows, the second with a text FOpt, so reading breaks off after one good
            // row.
            o->on("IniBtns", [this](std::span<Variant>) -> Variant {
                auto rows = lumo::Vector::create();
                for (int i = 1; i <= 2; ++i) {
                    auto r = lumo::Dictionary::create();
                    r->setItem("FFPicture", "pic" + std::to_string(i));
                    r->setItem("FSPicture", "sel" + std::to_string(i));
                    r->setItem("FToolTip", "tip" + std::to_string(i));
                    r->setItem("FISBtn", 1);
                    r->setItem("FLeft", 10 * i);
                    r->setItem("FTop", 5);
                    if (!(serviceFails_ && i == 2)) r->setItem("FOpt", i);
                    else r->setItem("FOpt", "not a number");
                    rows->add(r);
                }
                return rows;
            });
            return o;
        });
    }

    // Replaces one profile row. The delete runs first so a key never has two rows. A null pointer
    // stops there and leaves the row missing, the text "NULL" stores an SQL NULL, and other text,
    // the empty string included, is stored as it is.
    void setting(const char* category, const char* key, const char* value) {
        db_.run(std::string("delete from t_SystemProfile where FCategory='") + category + "' and FKey='" + key + "'");
        if (value)
            db_.run(std::string("insert into t_SystemProfile (FCategory, FKey, FValue) values ('") + category + "', '" +
                    key + "', " + (std::string(value) == "NULL" ? "NULL" : "'" + std::string(value) + "'") + ")");
    }
    void periods(const char* startYear, const char* startPeriod, const char* currentYear, const char* currentPeriod) {
        setting("IC", "StartYear", startYear);
        setting("IC", "StartPeriod", startPeriod);
        setting("IC", "CurrentYear", currentYear);
        setting("IC", "CurrentPeriod", currentPeriod);
    }
    // A new object on every call, so a setting changed between two calls is not hidden by anything
    // the earlier object kept.
    std::shared_ptr<QelRetail::ICData> facts() { return std::make_shared<QelRetail::ICData>(); }

    sys::TemporarySettings settings_;
    ui::Session session_;
    ConsoleHost host_;
    consoletest::FixtureConnection db_;
    bool started_ = true;
    bool serviceFails_ = false;
    bool timeOut_ = false;
};

TEST_F(ICDataFacts, NamesAndIds) {
    auto d = facts();
    EXPECT_EQ(d->systemName(), "零售管理系统");
    EXPECT_EQ(d->subSystemID(), "cg");
    EXPECT_EQ(d->systemID(), "0000");
    EXPECT_FALSE(d->localComputerName.empty());
    ASSERT_TRUE(d->remoteConnection);
}

TEST_F(ICDataFacts, CurrentPeriodIsTheCurrentYear) {
    periods("2012", "3", "2013", "7");
    EXPECT_EQ(facts()->currentPeriod(), "2013");
    // A missing row reads as an empty string here, with no dialog scripted.
    setting("IC", "CurrentYear", nullptr);
    EXPECT_EQ(facts()->currentPeriod(), "");
}

// The start and current years are compared first, then the periods. 2012/5 against 2013/5 is past
// although the periods agree, while 2013/5 against 2013/6 is past by the period alone.
TEST_F(ICDataFacts, CheckYearPeriod) {
    struct Case {
        const char *sy, *sp, *cy, *cp;
        bool past;
    };
    const Case cases[] = {
        {"2012", "5", "2013", "5", true},  // another year, whatever the periods
        {"2013", "5", "2013", "5", false},
        {"2013", "5", "2013", "6", true},
        {"2013", "NULL", "2013", "NULL", false},  // missing values count as 0
    };
    for (const auto& c : cases) {
        periods(c.sy, c.sp, c.cy, c.cp);
        EXPECT_EQ(facts()->checkYearPeriod(), c.past) << c.sy << "/" << c.sp << " " << c.cy << "/" << c.cp;
    }
    // SQL NULL values went through without a dialog. A row that is missing altogether, as set up
    // next, is the case that gives the message and false.
    EXPECT_TRUE(session_.dialogs().empty());
    setting("IC", "StartYear", nullptr);
    session_.script("expect dialog 系统在获取系统启用期间时发生错误！\nanswer OK");
    EXPECT_FALSE(facts()->checkYearPeriod());
    EXPECT_TRUE(session_.finished());
}

TEST_F(ICDataFacts, ExistBills) {
    EXPECT_FALSE(facts()->existBills());
    db_.run("insert into t_xs_Order (FInterID, FBillNo) values (1, 'SO1')");
    EXPECT_TRUE(facts()->existBills());
    db_.run("drop table t_cg_Order");
    // The order inserted above goes too, so that no row is left in this table to give true and the
    // dropped table has to show as an error.
    db_.run("delete from t_xs_Order");
    session_.script("expect dialog 系统在调用函数ExistBills()时发生错误！\nanswer OK");
    EXPECT_FALSE(facts()->existBills());
    EXPECT_TRUE(session_.finished());
}

// Three states are told apart: an SQL NULL is true, an empty string is a value and so false, and a
// missing row is an error that is reported and then answered with false.
TEST_F(ICDataFacts, IsNullPeriodDates) {
    setting("GL", "PeriodDates", "NULL");
    EXPECT_TRUE(facts()->isNullPeriodDates());
    setting("GL", "PeriodDates", "");
    EXPECT_FALSE(facts()->isNullPeriodDates());
    setting("GL", "PeriodDates", nullptr);
    session_.script("expect dialog 系统在调用函数IsNullPeriodDates()时发生错误！\nanswer OK");
    EXPECT_FALSE(facts()->isNullPeriodDates("unused"));
    EXPECT_TRUE(session_.finished());
}

TEST_F(ICDataFacts, AuditChoiceIsCachedOnlyWithAMainObject) {
    setting("IC", "AuditChoice", "1");
    auto d = facts();
    EXPECT_EQ(d->auditChoice(), 1);
    setting("IC", "AuditChoice", "2");
    EXPECT_EQ(d->auditChoice(), 2);  // no host main object: read every time

    QelRetail::Application().callFunc(lumo::Dictionary::create(), host_.mainApp);  // the host hands it over
    // The first read after the hand-over still goes to the database and leaves 2 in the cache,
    // which is why the change to 3 below is not seen.
    EXPECT_EQ(d->auditChoice(), 2);
    setting("IC", "AuditChoice", "3");
    EXPECT_EQ(d->auditChoice(), 2);
    EXPECT_EQ(host_.cache->item("IC|AuditChoice").toLong(), 2);
    // Both sources have to be emptied: with the cached 2 still present, the missing row would
    // never be noticed. With neither, the answer is 0.
    setting("IC", "AuditChoice", nullptr);
    host_.cache->removeAll();
    EXPECT_EQ(d->auditChoice(), 0);
}

TEST_F(ICDataFacts, StartedFlagFromTheServiceThenFromTheCache) {
    QelRetail::Application().callFunc(lumo::Dictionary::create(), host_.mainApp);
    // Empties the journal, so that the final check counts only the service calls made by the two
    // getICData calls.
    host_.take();
    auto d = QelRetail::getICData();
    EXPECT_TRUE(d->isStarted());
    EXPECT_EQ(d->userID, 16);
    EXPECT_EQ(d->userName, "Manager");
    EXPECT_EQ(host_.cache->item("IC|UserID").toLong(), 16);
    // The service would now say no, so a true from the second object can only come from the cache.
    started_ = false;
    auto again = QelRetail::getICData();
    EXPECT_TRUE(again->isStarted());  // the cached answer stands
    EXPECT_EQ(QelRetail::currentICData(), again);
    EXPECT_EQ(host_.take(), (std::vector<std::string>{"ISStarted(login)"}));  // asked once
}

// Errors raised by the service are turned into false without a dialog. ISDisCivilExportSale would
// be true if it were reachable, so its false shows that the error was caught.
TEST_F(ICDataFacts, AnUnreachableServiceReadsAsNotStarted) {
    serviceFails_ = true;
    auto d = facts();
    EXPECT_FALSE(d->getISStarted());
    EXPECT_FALSE(d->isStarted());
    EXPECT_FALSE(d->isDisCivilExportSale());
    EXPECT_FALSE(d->isTimeOutDB());
    EXPECT_FALSE(d->setStarted(true));
    EXPECT_TRUE(session_.dialogs().empty());
}

TEST_F(ICDataFacts, UserFromTheCacheUnlessItIsIncomplete) {
    QelRetail::Application().callFunc(lumo::Dictionary::create(), host_.mainApp);
    host_.cache->setItem("IC|UserID", 7);
    host_.cache->setItem("IC|UserName", "Cashier");
    EXPECT_EQ(QelRetail::getICData()->userName, "Cashier");
    // An id of -9999 marks the cached user as incomplete. Id and name are then both taken afresh
    // and the cache is rewritten, so the old "Cashier" does not survive next to a new id.
    host_.cache->setItem("IC|UserID", -9999);
    auto d = QelRetail::getICData();
    EXPECT_EQ(d->userID, 16);
    EXPECT_EQ(d->userName, "Manager");
    EXPECT_EQ(host_.cache->item("IC|UserName").toString(), "Manager");

    // With the cache empty and no user id in the props string, there is nothing to build a user
    // from, and the error reaches the caller instead of being swallowed.
    host_.cache->removeAll();
    host_.propsString = "UserName=NoId";
    EXPECT_THROW(QelRetail::getICData(), automation::AutomationError);
}

TEST_F(ICDataFacts, ButtonsAndTimeOut) {
    auto d = facts();
    auto btns = d->iniBtns();
    ASSERT_TRUE(btns);
    ASSERT_EQ(btns->count(), 2);
    // A number is a position counted from 1, so 2 finds the second row with Left 10 * 2 = 20. The
    // text "0" is a key and finds the button whose ID is 0.
    EXPECT_EQ(btns->item(Variant(2))->ToolTip, "tip2");
    EXPECT_EQ(btns->item(Variant(2))->Left, 20);
    EXPECT_EQ(btns->item(Variant("0"))->ID, 0);
    EXPECT_TRUE(btns->item(Variant("0"))->BLoad);
    EXPECT_EQ(d->iniBtns(), btns);

    serviceFails_ = true;  // the second row cannot be read
    auto other = facts();
    // The call that hits the bad row returns null, but the button read before it stays in the
    // object, so the next call returns a collection of one.
    EXPECT_EQ(other->iniBtns(), nullptr);
    auto partial = other->iniBtns();
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->count(), 1);

    serviceFails_ = false;
    d->setTimeOutDB(true);
    EXPECT_TRUE(d->isTimeOutDB());
}

TEST_F(ICDataFacts, LateBoundFromTheRegistry) {
    periods("2012", "3", "2013", "7");
    automation::ObjectPtr d = automation::CreateObject("QelRetail.ICData");
    EXPECT_EQ(d->get("CurrentPeriod").toString(), "2013");
    EXPECT_EQ(d->get("SystemName").toString(), "零售管理系统");
    EXPECT_TRUE(d->call("CheckYearPeriod").toBool());
    // The argument is left out on purpose: the service must receive False for it, as the journal
    // line below shows.
    EXPECT_FALSE(d->call("SetStarted").toBool());
    EXPECT_EQ(host_.take(), (std::vector<std::string>{"SetStarted(False)"}));
}

}  // namespace
