#pragma once
// Every window of the program and what the roads that end it do with the
// values a clerk typed into it: a window that holds values typed for a save
// asks "数据已经修改，是否保存？" (or in its own words) before any of them drops
// them (ui/TypedWork.h); a window whose boxes are the parameters of the one
// operation it runs (a search, a filter, a run, a password, a change of
// card) ends as the refusal of that operation; a window that shows what it
// is given takes no typing at all. The every-form test (EveryFormTests.cpp)
// holds each window to its row as it comes up, and fails for a window the
// table lacks, so that a window added later is placed here too.
#include <string_view>

namespace hosttest {

enum class TypedWork {
    Asks,     // guards what is typed: each road asks first (ui/TypedWork.h)
    Refuses,  // the parameters of its operation: each road refuses the operation
    Shows,    // takes no typing: no box of it may be changed
};

struct TypedWorkWindow {
    const char* form;
    TypedWork kind;
    // The roads that end the window and what each does with typed values.
    const char* roads;
};

inline constexpr const char* kEditRoads =
    "确定 saves; 取消, Esc, the close box, q ask first (是 saves as 确定, 否 drops, 取消 stays); the end of the input "
    "or a stop names the window";
inline constexpr const char* kListRoads = "关闭, 取消, the close box, q: nothing typed but a search or filter";

inline constexpr TypedWorkWindow kTypedWorkWindows[] = {
    // Windows holding values typed for a save.
    {"frmMCEdit", TypedWork::Asks, kEditRoads},
    {"frmMCTypeEdit", TypedWork::Asks, "保存 and 确定 save; the rest as an editor; a move by the navigator asks too"},
    {"frmBatchMakeCard", TypedWork::Asks,
     "制卡 makes the cards; 取消, the close box, q ask first (是 makes them); after a run nothing is asked"},
    {"frmStoreCardManage", TypedWork::Asks, "确定 saves; 取消, the close box, q and a search of other cards ask first"},
    {"frmPointManage", TypedWork::Asks, "确定 saves; 取消, the close box, q, a search and another operation ask first"},
    {"frmMemberConfig", TypedWork::Asks, kEditRoads},
    {"frmRetailConfig", TypedWork::Asks, kEditRoads},
    {"frmItem", TypedWork::Asks, kEditRoads},
    {"frmShift", TypedWork::Asks, kEditRoads},
    {"frmPOSFun", TypedWork::Asks, "保存 saves; 取消, the close box, q ask first while keys are changed"},
    {"frmCashierEdit", TypedWork::Asks, kEditRoads},
    {"frmCounterEdit", TypedWork::Asks, kEditRoads},
    {"frmShopEmployeerEdit", TypedWork::Asks, kEditRoads},
    {"frmShopComposeEdit", TypedWork::Asks, kEditRoads},
    {"frmPayMentTypeEdit", TypedWork::Asks, kEditRoads},
    {"frmNonExchInComeEdit", TypedWork::Asks, kEditRoads},
    {"frmShoppeFeeEdit", TypedWork::Asks, kEditRoads},
    {"frmAcctCtl", TypedWork::Asks,
     "关闭, the close box, q ask first about a parameter's or an entry's value typed and not saved (是 saves it); "
     "the other boxes are their buttons' parameters"},
    // Windows whose boxes are the parameters of one operation.
    {"dlgChangeCard", TypedWork::Refuses, "确定 changes the card; 取消, Esc, the close box, q refuse the change"},
    {"dlgPWD", TypedWork::Refuses, "确定 changes the password; 取消, the close box, q refuse the change"},
    {"frmCardTypeUp", TypedWork::Refuses, "关闭, the close box, q: a search and the cards ticked for an upgrade"},
    {"frmCardUpType", TypedWork::Refuses, "确定 upgrades; 取消, the close box, q refuse the upgrade"},
    {"frmDelete", TypedWork::Refuses, "确定 restores the cards ticked; 取消, the close box, q restore none"},
    {"frmMCCheck", TypedWork::Refuses, "审核 approves the rows ticked; 取消, the close box, q: a search and ticks"},
    {"frmMemCardManage", TypedWork::Refuses, "关闭, the close box, q: a search; each operation asks in a dialog"},
    {"frmCreateSaleBill", TypedWork::Refuses,
     "生成 runs; 退出, the close box, q refuse the run (the choices are remembered for the next run)"},
    {"frmCreateOtherOutBill", TypedWork::Refuses,
     "生成 runs; 退出, the close box, q refuse the run (the choices are remembered for the next run)"},
    {"frmSaleInfoExport", TypedWork::Refuses, "引出 exports; 退出, the close box, q refuse the export"},
    {"frmHook", TypedWork::Refuses, "each button runs its operation on the boxes; 关闭, the close box, q run none"},
    {"frmLookup", TypedWork::Refuses, "关闭, the close box, q: a search"},
    {"frmTools", TypedWork::Refuses, "each button runs its tool on the boxes; 关闭, the close box, q run none"},
    {"frmInput", TypedWork::Refuses, "确定 answers the text; 取消, Esc, the close box, q answer none"},
    {"frmInputNumber", TypedWork::Refuses, "确定 answers the number; 取消, Esc, the close box, q answer none"},
    {"frmMemberCard", TypedWork::Refuses, kListRoads},
    {"frmMCType", TypedWork::Refuses, kListRoads},
    {"frmFilter*", TypedWork::Refuses, "确定 runs the report; 取消, Esc, the close box, q refuse it"},
    // Windows that show what they are given.
    {"frmPosEdit", TypedWork::Shows, "取消, Esc, the close box, q: a terminal is shown, not changed (no 确定)"},
    {"frmPos", TypedWork::Shows, kListRoads},
    {"frmCashier", TypedWork::Shows, kListRoads},
    {"frmCounter", TypedWork::Shows, kListRoads},
    {"frmShopEmployeer", TypedWork::Shows, kListRoads},
    {"frmShopCompose", TypedWork::Shows, kListRoads},
    {"frmPayMentType", TypedWork::Shows, kListRoads},
    {"frmNonExchInCome", TypedWork::Shows, kListRoads},
    {"frmShoppeFee", TypedWork::Shows, kListRoads},
    {"frmList", TypedWork::Shows, "关闭, the close box, q: a list of the items short"},
    {"frmReportView", TypedWork::Shows, "关闭, the close box, q: a report"},
    {"Dialog", TypedWork::Shows, "确定, the close box, q: a message"},
    {"frmbar", TypedWork::Shows, "ends with its work; the close box stops the work between two steps"},
    {"frmProgBar", TypedWork::Shows, "ends with its work; the close box stops the work between two steps"},
};

// The row of a form; nullptr for a form the table lacks ("frmFilter*" stands
// for every report's filter).
inline const TypedWorkWindow* typedWorkRowOf(std::string_view form) {
    for (const TypedWorkWindow& row : kTypedWorkWindows) {
        const std::string_view name = row.form;
        if (name == form || (name.ends_with('*') && form.starts_with(name.substr(0, name.size() - 1)))) return &row;
    }
    return nullptr;
}

}  // namespace hosttest
