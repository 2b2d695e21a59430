/*
 * Builds a form whose buttons each call one library function and show the outcome as a sentence in
 * lblMessage. Apart from the closing button, a click hands attempt() a function that reads the
 * boxes, does the call and returns that sentence. Failures come by two roads: an AutomationError
 * that is thrown ends in attempt(), while a cause that a helper left in Err beside its answer is
 * added by withCause(). Both clear Err once they have told it, so that a later click does not tell
 * an old cause.
 */
#include "ToolsForm.h"

#include "FailureText.h"
#include "HostText.h"
#include "QelRetail/ICData.h"
#include "ZarFunction/IniFile.h"
#include "ZarFunction/J8Funs.h"
#include "ZarVBF/Profile.h"
#include "ZarVBF/ProgressBar.h"
#include "ZarVBF/Retrieve.h"
#include "ado/Recordset.h"
#include "automation/Convert.h"
#include "host/AccountSet.h"
#include "host/FailureCauses.h"
#include "ui/FormLayout.h"

namespace retailhost {

using automation::Variant;

// Sets captions and starting values, lays the controls out and ties the handlers to the buttons.
// The handlers keep this and read the boxes at the click, so what was typed last counts.
ToolsForm::ToolsForm() : Form("frmTools") {
    setCaption("工具");
    txtBranch.setText("0");
    txtBillType.setText("0");
    txtTable.setText("ICStockBill");
    cmdIniWrite.setCaption("写INI");
    cmdIniRead.setCaption("读INI");
    cmdSettingWrite.setCaption("写设置");
    cmdSettingRead.setCaption("读设置");
    cmdSwitch.setCaption("开关");
    cmdBillNo.setCaption("单据号");
    cmdTableNo.setCaption("内码");
    cmdPeriod.setCaption("期间");
    cmdStockQty.setCaption("库存");
    cmdCopyItems.setCaption("复制物料");
    cmdButtons.setCaption("工具栏");
    cmdClose.setCaption("关闭");
    cmdClose.setCancel(true);
    const std::pair<ui::Label*, const char*> captions[] = {
        {&lblIniFile, "INI文件"}, {&lblSection, "节"},        {&lblKey, "键"},     {&lblValue, "值"},
        {&lblSwitch, "开关"},     {&lblBillType, "单据类型"}, {&lblTable, "表名"}, {&lblDate, "日期"},
        {&lblBranch, "分支机构"}, {&lblStock, "仓库"},        {&lblItem, "物料"},  {&lblUnit, "单位"}};
    for (auto [label, caption] : captions) label->setCaption(caption);
    // One row per question, its button after the box; the outcome under them.
    ui::FormLayout()
        .field(lblIniFile, txtIniFile, 6000)
        .field(lblSection, txtSection)
        .field(lblKey, txtKey)
        .field(lblValue, txtValue)
        .beside(cmdIniWrite)
        .beside(cmdIniRead)
        .beside(cmdSettingWrite)
        .beside(cmdSettingRead)
        .field(lblSwitch, txtSwitch)
        .beside(cmdSwitch)
        .field(lblBillType, txtBillType)
        .beside(cmdBillNo)
        .field(lblTable, txtTable)
        .beside(cmdTableNo)
        .field(lblDate, txtDate)
        .beside(cmdPeriod)
        .field(lblBranch, txtBranch)
        .field(lblStock, txtStock)
        .field(lblItem, txtItem)
        .field(lblUnit, txtUnit)
        .beside(cmdStockQty)
        .field(cmdCopyItems, 1200)
        .beside(cmdButtons, 1200)
        .field(lblMessage, 8400)
        .buttons({&cmdClose})
        .applyTo(*this);

    cmdIniWrite.onClick([this] {
        attempt([this] {
            ZarVBF::Profile ini;
            ini.setProfileString(txtSection.text(), txtKey.text(), txtValue.text(), txtIniFile.text());
            // The sentence repeats the boxes and is not read back from the file; cmdIniRead shows
            // what the file holds.
            return "INI “" + txtSection.text() + "/" + txtKey.text() + "” = “" + txtValue.text() + "”";
        });
    });
    cmdIniRead.onClick([this] {
        attempt([this] {
            ZarVBF::Profile ini;
            return "INI “" + txtSection.text() + "/" + txtKey.text() + "” = “" +
                   ini.profileString(txtSection.text(), txtKey.text(), std::string("(无)"), txtIniFile.text()) + "”";
        });
    });
    cmdSettingWrite.onClick([this] {
        attempt([this] {
            ZarFunction::IniFile settings;
            const std::string key = "“" + txtSection.text() + "/" + txtKey.text() + "”";
            // saveSet() answers whether it stored the value, so success is told plainly and only
            // the other answer goes on to look for a cause in Err.
            if (settings.saveSet(txtSection.text(), txtKey.text(), Variant(txtValue.text())))
                return "设置已保存 " + key;
            return withCause("设置 " + key + " 没有保存");
        });
    });
    cmdSettingRead.onClick([this] {
        attempt([this] {
            ZarFunction::IniFile settings;
            const std::string value = settings.getSet(txtSection.text(), txtKey.text(), Variant("(无)")).toString();
            return withCause("设置 “" + txtSection.text() + "/" + txtKey.text() + "” = “" + value + "”");
        });
    });
    cmdSwitch.onClick([this] {
        attempt([this] {
            ZarFunction::J8Funs funs;
            // The account set is asked for at each click and not kept in the form, here and in the
            // handlers below.
            const int32_t value = funs.getFOperate(txtSwitch.text(), host::AccountSet::openCurrent());
            return withCause("开关 “" + txtSwitch.text() + "” = " + std::to_string(value));
        });
    });
    cmdBillNo.onClick([this] {
        attempt([this] {
            ZarFunction::J8Funs funs;
            // Text that is no number is answered here, before the account set is opened. The cast
            // below cuts a fraction off, so a parsed 21.7 asks for type 21.
            auto kind = automation::parseNumber(txtBillType.text());
            if (!kind) return "单据类型 “" + txtBillType.text() + "” 不是数字";
            const std::string number = funs.getICBillNo(static_cast<int32_t>(*kind), host::AccountSet::openCurrent());
            // An empty number is shown as “(无)”, and withCause() adds the reason if the helper
            // left one.
            return withCause("单据号 " + (number.empty() ? std::string("(无)") : number));
        });
    });
    cmdTableNo.onClick([this] {
        attempt([this] {
            ZarFunction::J8Funs funs;
            const int32_t value = funs.getICMaxNum(txtTable.text(), host::AccountSet::openCurrent());
            return withCause("内码 “" + txtTable.text() + "” = " + std::to_string(value));
        });
    });
    cmdPeriod.onClick([this] {
        attempt([this] {
            // As with the bill type, the text is checked first, so a mistyped date never reaches
            // the account set.
            auto date = automation::parseDate(txtDate.text());
            if (!date) return "日期 “" + txtDate.text() + "” 不是日期";
            ZarFunction::J8Funs funs;
            const int16_t period = funs.periodFromDate(*date, host::AccountSet::openCurrent());
            return withCause("期间 “" + txtDate.text() + "” = " + std::to_string(period));
        });
    });
    cmdStockQty.onClick([this] {
        attempt([this] {
            ZarFunction::J8Funs funs;
            // The first four arguments are the boxes' texts, so the compiler would not notice two
            // of them changing places.
            double qty = funs.getStockNumberByID(txtBranch.text(), txtStock.text(), txtItem.text(), txtUnit.text(),
                                                 host::AccountSet::openCurrent());
            return "库存 " + automation::formatDouble(qty);
        });
    });
    cmdCopyItems.onClick([this] {
        attempt([] {
            auto source = host::lastResultRecordset(host::AccountSet::openCurrent(),
                                                    "select FItemID, FNumber, FName from t_ICItem order by FNumber");
            // Counted before the copying starts, because the progress range needs its upper end.
            const int32_t rows = source->get("RecordCount").toLong();
            ZarVBF::ProgressBar progress;
            // The range is never empty: 250 rows give 0 to 250, while a count of zero or below
            // gives 0 to 1.
            progress.beginProgress({}, std::string("复制物料"), 0, rows > 0 ? rows : 1);
            auto target = std::make_shared<ado::Recordset>();
            ZarVBF::Retrieve copier;
            // The copying is a single call, so the progress moves once, from its start to the
            // number of rows that arrived. The copy is dropped when this function returns; only
            // its count is told.
            copier.getData(source, target);
            progress.setValue(target->get("RecordCount").toLong());
            progress.endProgress();
            return "已复制物料 " + std::to_string(target->get("RecordCount").toLong()) + " 行";
        });
    });
    cmdButtons.onClick([this] {
        attempt([] {
            auto btns = QelRetail::getICData()->iniBtns();
            if (!btns) return withCause("工具栏按钮读不出来");
            std::string text = "工具栏按钮 " + std::to_string(btns->count()) + " 个:";
            // The buttons are numbered from 1, so the last index is count() itself. A button with
            // ID 3, BLoad set and the tip Save adds " 3*=Save"; without BLoad the star is left
            // out.
            for (int32_t i = 1; i <= btns->count(); ++i) {
                auto b = btns->item(Variant(i));
                text += " " + std::to_string(b->ID) + (b->BLoad ? "*" : "") + "=" + b->ToolTip;
            }
            return text;
        });
    });
    cmdClose.onClick([this] { unload(); });
}

// What a helper answered, and why where it answered its marker for a
// failure (the cause it left in Err): a read-only or damaged shop is told,
// not a bare -1, "(无)" or "没有保存".
std::string ToolsForm::withCause(const std::string& answered) {
    // Taken as a copy, since clear() below empties Err before the cause is put into words. The
    // helper must have run before this call, and a number of 0 means it left no failure, so its
    // answer passes unchanged.
    const automation::ErrorState failure = automation::Err().state();
    if (failure.number == 0) return answered;
    automation::Err().clear();
    return answered + "：" + host::toldFailure(failure);
}

// Runs the work at once and shows its sentence, or the failure in its place. Only AutomationError
// is caught; another exception goes on to the caller of the click.
void ToolsForm::attempt(const std::function<std::string()>& work) {
    try {
        showOnMessageLine(lblMessage, work());
    } catch (const automation::AutomationError& e) {
        showOnMessageLine(lblMessage,
                          tr("没有做完：") + host::toldFailure({e.number(), e.source(), e.description(), {}, 0}));
        // The failure has been told from the exception, so what it may have left in Err must not
        // be added to the next answer.
        automation::Err().clear();
    }
}

}  // namespace retailhost
