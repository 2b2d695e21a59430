/*
 * Inserts the five fixed toolbar rows of the demo shop, sent to the database as one batch of
 * statements.
 */
#include "DemoToolbar.h"

namespace schema {

void writeDemoToolbar(sqldb::DbConnection& db) {
    // FLeft grows by 420 after a row with FISBtn 1 and by 60 after the one with 0: 480 + 420 =
    // 900, then 900 + 60 = 960. Widening one row means shifting those after it.
    db.execute(
        "insert into t_HostToolbarButton (FIndex, FFPicture, FSPicture, FToolTip, FISBtn, FLeft, FTop, FOpt) values "
        "(1, 'new.bmp', 'new_s.bmp', '新增', 1, 60, 30, 1)\n"
        "insert into t_HostToolbarButton (FIndex, FFPicture, FSPicture, FToolTip, FISBtn, FLeft, FTop, FOpt) values "
        "(2, 'save.bmp', 'save_s.bmp', '保存', 1, 480, 30, 2)\n"
        "insert into t_HostToolbarButton (FIndex, FFPicture, FSPicture, FToolTip, FISBtn, FLeft, FTop, FOpt) values "
        "(3, '', '', '', 0, 900, 30, 0)\n"
        "insert into t_HostToolbarButton (FIndex, FFPicture, FSPicture, FToolTip, FISBtn, FLeft, FTop, FOpt) values "
        "(4, 'print.bmp', 'print_s.bmp', '打印', 1, 960, 30, 4)\n"
        "insert into t_HostToolbarButton (FIndex, FFPicture, FSPicture, FToolTip, FISBtn, FLeft, FTop, FOpt) values "
        "(5, 'exit.bmp', 'exit_s.bmp', '退出', 1, 1380, 30, 9)");
}

}  // namespace schema
