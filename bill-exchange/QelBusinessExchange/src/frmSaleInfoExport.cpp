#include "frmSaleInfoExport.h"

#include "ItemPriceExport.h"
#include "ItemPriceImport.h"
#include "ItemPriceSheet.h"
#include "ado/Recordset.h"
#include "automation/ErrorTrap.h"
#include "host/FailureCauses.h"
#include "host/WorkbookHandover.h"
#include "modPublic.h"
#include "ui/Dialogs.h"
#include "ui/PopupMenu.h"
#include "ui/Screen.h"
#include "ui/Types.h"
#include "vb/Strings.h"
#include "workbook/Workbook.h"

namespace QelBusinessExchange {

namespace {

constexpr const char* kSaleInfoNotice = "提示";
constexpr const char* kSaleInfoError = "错误";
// The error a file dialog raises for Cancel when asked to (CancelError).
constexpr int32_t kDialogCancelled = 32755;

// The popup menu's items in their order; the scope each exports.
struct SaleInfoMenuItem {
    const char* caption;
    int16_t scope;
};
constexpr SaleInfoMenuItem kSaleInfoMenu[] = {
    {"所有商品(&A)", 2}, {"-", -1}, {"已设置零售资料商品(&B)", 1}, {"未设置零售资料商品(&C)", 0}};

void saleInfoError(const std::string& description) { ui::MsgBox(description, ui::vbExclamation, kSaleInfoError); }

// Keeps a mouse pointer for the length of an operation.
class SaleInfoBusyPointer {
public:
    explicit SaleInfoBusyPointer(ui::Form* form) : form_(form) {
        if (form_) form_->setMousePointer(ui::vbHourglass);
        else ui::screen()->setMousePointer(ui::vbHourglass);
    }
    ~SaleInfoBusyPointer() {
        if (form_) form_->setMousePointer(ui::vbDefault);
        else ui::screen()->setMousePointer(ui::vbDefault);
    }

private:
    ui::Form* form_;
};

}  // namespace

frmSaleInfoExport::frmSaleInfoExport() : Form("frmSaleInfoExport") {
    setCaption("零售资料导入");
    // The file row, the row of buttons, and the progress area below them,
    // which is shown (and the window made taller) only while a run works:
    // the window opens as tall as the two rows.
    setClientArea(7095, 1095);
    setBorderStyle(3);
    lblCaption.setCaption("Excel文件(&F):");
    lblCaption.move(120, 180, 1200, 255);
    txtFileName.move(1320, 120, 4440, 315);
    cmdSelect.setCaption("浏览(&B)");
    cmdSelect.move(5880, 105, 1095, 345);
    cmdExportOut.setCaption("导出零售资料(&U)");
    cmdExportOut.move(120, 600, 1800, 375);
    cmdTemplate.setCaption("获取导入模板(&T)");
    cmdTemplate.move(2040, 600, 1800, 375);
    cmdOK.setCaption("导入(&O)");
    cmdOK.move(4560, 600, 1095, 375);
    cmdOK.setEnabled(false);
    cmdExit.setCaption("退出(&X)");
    cmdExit.move(5880, 600, 1095, 375);
    // An etched separator above the progress area: a grey line, a white one below it.
    lineH0.x1 = 0, lineH0.y1 = 1095, lineH0.x2 = 7095, lineH0.y2 = 1095, lineH0.borderColor = 0x808080;
    lineH1.x1 = 0, lineH1.y1 = 1110, lineH1.x2 = 7095, lineH1.y2 = 1110, lineH1.borderColor = 0xFFFFFF;
    lblPrompt.setCaption("正在初始化环境...");
    lblPrompt.move(120, 1200, 6855, 255);
    prgBar.move(120, 1500, 6855, 255);
    prgBar.setMin(0);
    prgBar.setMax(100);

    cmdExit.onClick([this] { unload(); });
    cmdExportOut.onClick([this] { exportMenu(); });
    cmdTemplate.onClick([this] { CreateTemplate(); });
    cmdSelect.onClick([this] {
        std::string path = txtFileName.text();
        if (SelectFile(path)) txtFileName.setText(path);
    });
    txtFileName.onChange([this] { cmdOK.setEnabled(!vb::Trim(txtFileName.text()).empty()); });
    txtFileName.onLostFocus([this] { txtFileName.setText(vb::Trim(txtFileName.text())); });
    cmdOK.onClick([this] { okClicked(); });
}

void frmSaleInfoExport::ShowMe() {
    SetProgressVisible(false);
    show(ui::vbModal);
}

void frmSaleInfoExport::SetProgressVisible(bool visible) {
    try {
        lineH0.setVisible(visible);
        lineH1.setVisible(visible);
        lblPrompt.setVisible(visible);
        prgBar.setVisible(visible);
        const int frame = height() - scaleHeight();
        // The space below the last row equals that row's left margin.
        if (visible) setHeight(prgBar.top() + prgBar.height() + prgBar.left() + frame);
        else setHeight(cmdExportOut.top() + cmdExportOut.height() + cmdExportOut.left() + frame);
    } catch (...) {
        automation::DropError(automation::Dropped::Look);
    }
}

void frmSaleInfoExport::ShowProgress(const std::string& text, int32_t percent) {
    try {
        lblPrompt.setCaption(text);
        prgBar.setValue(percent);
    } catch (...) {
        automation::DropError(automation::Dropped::Look);  // a percent out of range leaves the bar as it was
    }
}

bool frmSaleInfoExport::SelectFile(std::string& path) {
    try {
        CommonDialog.setFilter(
            "Microsoft Excel 文件|*.xls;*.xlsx|MS Excel 97-2003(*.xls)|*.xls|MS Excel 2007-2010(*.xlsx)|*.xlsx");
        CommonDialog.setFlags(6148);
        CommonDialog.setCancelError(true);
        CommonDialog.setDialogTitle("导入");
        CommonDialog.setFileName(path);
        CommonDialog.showOpen();
        path = CommonDialog.getFileName();
        return true;
    } catch (...) {
        // Only the dialog's Cancel is the clerk's choice; a dialog that
        // could not be shown is said as that.
        const auto error = automation::TrapError();
        if (error.number != kDialogCancelled) saleInfoError(host::toldFailure(error));
        return false;
    }
}

void frmSaleInfoExport::exportMenu() {
    std::vector<std::string> captions;
    for (const auto& item : kSaleInfoMenu) captions.emplace_back(item.caption);
    // The menu is titled by the button that opens it, as the clerk knows it.
    int chosen = ui::PopupMenu("导出零售资料", captions);
    if (chosen >= 0 && kSaleInfoMenu[chosen].scope >= 0) ExportItems(kSaleInfoMenu[chosen].scope);
}

bool frmSaleInfoExport::CreateTemplate() {
    SaleInfoBusyPointer busy(this);
    try {
        workbook::Workbook book;
        workbook::Worksheet& sheet = addItemPriceSheet(book);
        writeItemPriceHeader(sheet);
        fitItemPriceColumns(sheet);
        host::handOverWorkbook(book, kItemPriceTemplateName);
        return true;
    } catch (const workbook::WorkbookError& e) {
        saleInfoError(host::toldFailure(e));
    } catch (...) {
        saleInfoError(host::toldFailure(automation::TrapError()));
    }
    return false;
}

bool frmSaleInfoExport::ExportItems(int16_t scope) {
    bool done = false;
    SetProgressVisible(true);
    ShowProgress("正在获取导出数据...", 0);
    auto rs = GetRecordset(itemPriceExportSql(scope));
    if (!rs) {
        ui::MsgBox("获取数据失败！", ui::vbInformation, kSaleInfoNotice);
    } else if (rs->eof() && rs->bof()) {
        ui::MsgBox("无数据可导出！", ui::vbInformation, kSaleInfoNotice);
    } else {
        SaleInfoBusyPointer busy(this);
        try {
            ShowProgress("正在导出数据...", 15);
            workbook::Workbook book;
            workbook::Worksheet& sheet = addItemPriceSheet(book);
            writeItemPriceHeader(sheet);
            writeItemPriceRows(sheet, *rs, [this](int32_t percent) { ShowProgress("正在导出数据...", percent); });
            fitItemPriceColumns(sheet);
            host::handOverWorkbook(book, kItemPriceExportName);
            ShowProgress("完成", 100);
            done = true;
        } catch (const workbook::WorkbookError& e) {
            saleInfoError(host::toldFailure(e));
        } catch (...) {
            saleInfoError(host::toldFailure(automation::TrapError()));
        }
    }
    SetProgressVisible(false);
    return done;
}

void frmSaleInfoExport::okClicked() {
    std::string path = txtFileName.text();
    const char* refusal = nullptr;
    if (vb::Trim(path).empty()) refusal = "请选择Excel文件！";
    else if (!CheckFileExists(path)) refusal = "Excel文件不存在！";
    if (refusal) {
        ui::MsgBox(refusal, ui::vbInformation, kSaleInfoNotice);
        txtFileName.setFocus();
        return;
    }
    ImportFile();
}

void frmSaleInfoExport::handOverOutcome(const ItemPriceReadResult& result) {
    const std::string outcome = ItemPriceImport::outcomeText(result);
    if (result.rejected.empty()) {
        ui::MsgBox(outcome, ui::vbInformation, kSaleInfoNotice);
        return;
    }
    try {
        host::handOverWorkbook(ItemPriceImport::rejectBook(result), kItemPriceRejectName, outcome);
    } catch (const workbook::WorkbookError& e) {
        // The accepted rows stand: only the list of the others is missing.
        saleInfoError(outcome + "\n" + ui::uiText("未导入记录列表没有写成。") + "\n详细信息：" + std::string(e.what()));
    }
}

bool frmSaleInfoExport::ImportFile() {
    bool done = false;
    SaleInfoBusyPointer busy(nullptr);
    SetProgressVisible(true);
    try {
        // The items and units are read at every import: one made meanwhile is found.
        ShowProgress("正在读入并保存数据...", 0);
        ItemPriceImport import;
        // The file is read while the items and units are loaded. The
        // accepted rows are saved whatever the others hold; the rejected
        // ones go back to the clerk with their reasons.
        if (auto result = import.importFile(txtFileName.text())) {
            ShowProgress("完成", 100);
            done = true;
            handOverOutcome(*result);
        }
    } catch (const workbook::WorkbookError& e) {
        // The clerk reads what went wrong; the reader's own text stays as the detail.
        saleInfoError("所选文件不是Excel工作簿（.xlsx或.xls），或者已经损坏，没有导入任何数据。\n详细信息：" +
                      std::string(e.what()));
    } catch (...) {
        saleInfoError("导入没有完成，没有导入任何数据。\n" + host::causeAndDetail(automation::TrapError()));
    }
    SetProgressVisible(false);
    return done;
}

}  // namespace QelBusinessExchange
