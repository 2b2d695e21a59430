#pragma once
// The windows the README pictures (docs/windows), as the walks on the X
// server reach them: the command line, the steps by hand that open the
// pictured window, what it then shows, and how it is left.
namespace hosttest {

struct PicturedWindow {
    const char* start;       // the command line after "retail-host"
    const char* reach;       // by hand: the pictured window opened
    const char* firstFocus;  // the control the window opened with the focus in
    const char* prepare;     // by hand: what the window then shows (a card found, rows listed)
    const char* accessKey;   // by hand, last: an access key through the server, and what it did
    const char* leave;       // by hand: where closing the window asks something
};

inline const PicturedWindow kPicturedWindows[] = {
    {"run 20100103", "", "itNumber", "type 8800000004\nkey Return\nscript expect itItem(0) 8800000004",
     "click itNumber\nkey ctrl+a\ntype 8800000002\nkey alt+o\nscript expect itItem(0) 8800000002", ""},
    {"run 20100108", "", "itNo(1)", "type 8800000005\nkey alt+s\nhasrows vsDetail(1)", "key alt+c", ""},
    {"run 20100107", "", "itNo(0)", "key alt+s\nhasrows vsDetail(0)", "key alt+c", ""},
    {"run 20100102", "", "Ldg", "", "", ""},
    {"run 20100102", "tool tblViewItem iNew\nscript expect form frmMCEdit", "InputTool(0)", "",
     "key alt+a\nscript expect chkContinue 0\nkey alt+c\nanswer? No\nscript expect form frmMemberCard", ""},
    {"run 20100101", "click Ldg 2 2\ntool tblViewItem iEdit\nscript expect form frmMCTypeEdit", "iptNumber", "",
     "key alt+c\nanswer? No\nscript expect form frmMCType", ""},
    {"run item 02.00007", "", "Spread", "", "key alt+c", ""},
    {"run 20080201", "", "lvInfo", "", "key alt+e", ""},
    {"run 20080201", "dblclick lvInfo 1\nscript expect form frmPosEdit", "txtID", "",
     "key alt+c\nanswer? No\nscript expect form frmPos", ""},
    {"run rpt10801", "", "DtpBDate", "", "key alt+o\nscript expect form frmReportView", "click cmdClose"},
    {"run rpt10801",
     "click DtpBDate\nkey ctrl+a\ntype \"2020-01-01 00:00:00\"\nkey alt+o\nscript expect form frmReportView",
     "lvwRows", "hasrows lvwRows", "", "click cmdClose"},
    {"run 20080202", "", "cmbUser", "", "key alt+x", ""},
    {"run hook", "", "cboHookType", "click txtInvoice\ntype HK-PI-001\nclick cmdOpen\nhasrows lvInvoice", "", ""},
    {"run acctctl", "", "txtCompanyNumber", "", "", ""},
};

}  // namespace hosttest
