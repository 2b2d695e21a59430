// The shift settings (48): the ten 'pos' settings read when the window
// opens and written together on OK, the OK button following the changes,
// the close question, a batch the database refuses and stored values that
// are not a time and a day.
#include <gtest/gtest.h>

#include "RetailUiShop.h"
#include "sqldb/Database.h"

namespace {

// Sorting by key gives the rows a fixed order, so whole results can be compared as text.
constexpr const char* kShiftSelect =
    "select FCategory, FKey, FValue, FDescription from t_SystemProfile where FKey in ('shift_ctrl', 'shift_date', "
    "'pos_m_starttime', 'pos_m_endtime', 'pos_a_starttime', 'pos_a_endtime', 'pos_n_starttime', 'pos_n_endtime', "
    "'pos_r_starttime', 'pos_r_endtime') order by FKey";

// Keys and values as another program may have left them: capitals, trailing blanks.
constexpr const char* kShiftRows = R"(
update t_SystemProfile set FKey = 'SHIFT_CTRL ', FValue = '1' where FKey = 'shift_ctrl';
update t_SystemProfile set FValue = '08:00:001 ' where FKey = 'pos_m_starttime';
)";

// Leaves the window with no stored shift settings, so what it shows on opening are its defaults.
constexpr const char* kNoShiftRows =
    "delete from t_SystemProfile where FCategory = 'POS' and (FKey like 'pos%' or FKey like 'shift%');";

// The trigger fires on one of the ten keys. In SQLite, raise(abort) undoes just the statement that
// hit it, so rows the batch wrote earlier go back only if the whole batch is rolled back.
void shiftRefuseInserts(const std::string& file) {
    sqldb::Database db(file);
    db.exec(
        "create trigger ShiftLocked before insert on t_SystemProfile when new.FKey = 'shift_date' "
        "begin select raise(abort, 'profile locked'); end");
}

}  // namespace

// Indexes 0, 1, 2 and 3 are the starts of the morning, afternoon, night and reserve shifts; 4 and
// 6 are the ends of the morning and night shifts, and txtDay uses the same indexes. Setting
// dtpTime(2) back to its stored 20:00:00 disables cmdOK again, so the button follows the
// difference from the stored values, not the mere act of typing.
TEST(ShiftWindow, ANightShiftIsSavedAsTheTenSettings) {
    RetailUiShop shop(kShiftRows);
    shop.show(48, R"(
        expect form frmShift
        expect disabled cmdOK
        expect chkManage(0) 1
        expect dtpTime(0) 08:00:00
        expect dtpTime(4) 14:00:00
        set dtpTime(2) 22:00:00
        expect enabled cmdOK
        set dtpTime(2) 20:00:00
        expect disabled cmdOK
        set dtpTime(2) 22:00:00
        set txtDay(6) 2
        set dtpTime(6) 06:00:00
        click chkManage(1)
        click cmdOK
        expect dialog 已保存
        answer OK
        expect disabled cmdOK
        expect form frmShift
        click cmdCancel
    )");
    // A stored value is the time with the day digit directly behind it: 06:00:00 on day 2 becomes
    // 06:00:002. The key left in capitals with a trailing blank comes back as shift_ctrl, and
    // chkManage(1) is stored as shift_date.
    EXPECT_EQ(shop.rows(kShiftSelect),
              "pos|pos_a_endtime|20:00:001|中班结束时间\n"
              "pos|pos_a_starttime|14:00:001|中班开始时间\n"
              "pos|pos_m_endtime|14:00:001|早班结束时间\n"
              "pos|pos_m_starttime|08:00:001|早班开始时间\n"
              "pos|pos_n_endtime|06:00:002|晚班结束时间\n"
              "pos|pos_n_starttime|22:00:001|晚班开始时间\n"
              "pos|pos_r_endtime|00:00:001|预留班结束时间\n"
              "pos|pos_r_starttime|00:00:001|预留班开始时间\n"
              "pos|shift_ctrl|1|是否进行班次管理\n"
              "pos|shift_date|1|销售收银日期记班次日期\n");
}

TEST(ShiftWindow, WithoutSettingsEverythingIsOffAndClosingAsksOnlyAfterAChange) {
    struct Case {
        const char* answer;
        const char* then;  // what follows the answer, to the window's close
        // Settings expected in the table once the window has closed: all ten after a save, none
        // otherwise.
        long long rows;
    };
    // 取消 keeps the window with the change, until it is closed again.
    for (const Case& c : {Case{"Yes", "expect dialog 已保存\nanswer OK", 10}, Case{"No", "", 0},
                          Case{"Cancel",
                               "expect form frmShift\nexpect enabled txtDay(0)\nclick cmdCancel\n"
                               "expect dialog 数据已发生改变，是否保存？\nanswer No",
                               0}}) {
        // A fresh shop for each answer, since the Yes case leaves settings behind that would spoil
        // the next one.
        SCOPED_TRACE(c.answer);
        RetailUiShop shop(kNoShiftRows);
        shop.show(48, std::string(R"(
            expect disabled cmdOK
            expect disabled txtDay(0)
            expect disabled dtpTime(7)
            expect txtDay(3) 1
            click chkManage(1)
            expect enabled txtDay(0)
            click cmdCancel
            expect dialog 数据已发生改变，是否保存？
            answer )") + c.answer +
                          "\n" + c.then);
        // The pattern matches the eight start and end times but not shift_ctrl and shift_date, so
        // ten saved settings count as 8 and none as 0.
        EXPECT_EQ(
            shop.value("select count(*) from t_SystemProfile where FCategory = 'pos' and FKey like '%time'").toText(),
            std::to_string(c.rows - (c.rows ? 2 : 0)));
    }
}

// After the refusal cmdOK stays enabled and closing still asks, so the window goes on treating the
// change as unsaved.
TEST(ShiftWindow, ARefusedBatchLeavesTheStoredSettingsAsTheyWere) {
    RetailUiShop shop(kShiftRows);
    shiftRefuseInserts(shop.file());
    const std::string before = shop.rows(kShiftSelect);
    shop.show(48, R"(
        set dtpTime(1) 11:00:00
        click cmdOK
        expect dialog-contains 数据与已有的记录冲突
        answer OK
        expect enabled cmdOK
        click cmdCancel
        expect dialog 数据已发生改变，是否保存？
        answer No
    )");
    EXPECT_EQ(shop.rows(kShiftSelect), before);
}

// The message names the bad key in brackets, and just that field falls back to 00:00:00. The
// fallback does not count as a change, so cmdOK stays disabled until txtDay(1) is set.
TEST(ShiftWindow, AMalformedStoredValueIsReportedAndOnlyItShowsTheDefault) {
    RetailUiShop shop(kShiftRows);
    shop.run("update t_SystemProfile set FValue = '8点' where FKey = 'pos_m_endtime'");
    shop.show(48, R"(
        expect dialog-contains [pos_m_endtime]
        answer OK
        expect dtpTime(0) 08:00:00
        expect dtpTime(4) 00:00:00
        expect disabled cmdOK
        set txtDay(1) 2
        click cmdOK
        expect dialog 已保存
        answer OK
        click cmdCancel
    )");
    // The clerk did not touch this setting, yet its trailing blank is gone: a save rewrites the
    // unchanged settings too.
    EXPECT_EQ(shop.value("select FValue from t_SystemProfile where FKey = 'pos_m_starttime'").toText(), "08:00:001");
    EXPECT_EQ(shop.value("select FValue from t_SystemProfile where FKey = 'pos_a_starttime'").toText(), "14:00:002");
}

TEST(ShiftWindow, AStoredValueIsTakenOnlyAsATimeOfDayFollowedByTheDayOneOrTwo) {
    struct Case {
        const char* stored;
        const char* time;  // nullptr: reported, and the default shown
        const char* day;
    };
    // One shop serves all the cases, because each window is closed without saving and the next
    // case overwrites the same row.
    RetailUiShop shop(kShiftRows);
    // The first three cases are valid, including both ends of the day: 23:59:592 splits into
    // 23:59:59 and day 2. The others break one rule each: hour 24, minute 60, second 60, day 3 or
    // 0, no day, two day digits, a one-digit hour, wrong separators, a letter.
    for (const Case& c :
         {Case{"23:59:592", "23:59:59", "2"}, Case{"00:00:001", "00:00:00", "1"}, Case{"19:05:301", "19:05:30", "1"},
          Case{"24:00:001"}, Case{"20:60:001"}, Case{"20:00:601"}, Case{"20:00:003"}, Case{"20:00:000"},
          Case{"20:00:00"}, Case{"20:00:0012"}, Case{"2:00:001"}, Case{"20-00-001"}, Case{"a0:00:001"}}) {
        SCOPED_TRACE(c.stored);
        shop.run(std::string("update t_SystemProfile set FValue = '") + c.stored + "' where FKey = 'pos_m_endtime'");
        const std::string shown =
            c.time
                ? std::string("expect dtpTime(4) ") + c.time + "\nexpect txtDay(4) " + c.day + "\n"
                : "expect dialog-contains [pos_m_endtime]\nanswer OK\nexpect dtpTime(4) 00:00:00\nexpect txtDay(4) 1\n";
        // Closing brings no question in any case, so neither a valid value nor the default shown
        // for a bad one counts as a change.
        shop.show(48, shown + "click cmdCancel\n");
    }
}
