#pragma once
// "零售资料导入": the clerk takes an empty item price template, exports the
// items with their units, barcodes and prices (all, those priced, those
// not), and imports a filled workbook. Every workbook is handed over as a
// file (host/WorkbookHandover.h); an import saves the rows that pass the
// checks and hands over the rejected rows with their reasons.
#include <string>

#include "ui/CommandButton.h"
#include "ui/CommonDialog.h"
#include "ui/ControlArray.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Line.h"
#include "ui/ProgressBar.h"
#include "ui/TextBox.h"

namespace QelBusinessExchange {

struct ItemPriceReadResult;

class frmSaleInfoExport : public ui::Form {
public:
    frmSaleInfoExport();

    ui::Label& lblCaption = add<ui::Label>("lblCaption");
    ui::TextBox& txtFileName = add<ui::TextBox>("txtFileName");
    ui::CommandButton& cmdSelect = add<ui::CommandButton>("cmdSelect");
    ui::CommandButton& cmdExportOut = add<ui::CommandButton>("cmdExportOut");
    ui::CommandButton& cmdTemplate = add<ui::CommandButton>("cmdTemplate");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdExit = add<ui::CommandButton>("cmdExit");
    ui::Line& lineH0 = add<ui::Line>("lineH", 0);
    ui::Line& lineH1 = add<ui::Line>("lineH", 1);
    ui::Label& lblPrompt = add<ui::Label>("lblPrompt");
    ui::ProgressBar& prgBar = add<ui::ProgressBar>("prgBar");
    ui::CommonDialog& CommonDialog = add<ui::CommonDialog>("CommonDialog");

    // Shows the window modally; returns when it is closed.
    void ShowMe();

private:
    void SetProgressVisible(bool visible);
    void ShowProgress(const std::string& text, int32_t percent);
    bool SelectFile(std::string& path);
    bool CreateTemplate();
    bool ExportItems(int16_t scope);
    bool ImportFile();
    // Tells how an import went; the rejected rows go to the clerk as a workbook.
    void handOverOutcome(const ItemPriceReadResult& result);
    void okClicked();
    void exportMenu();
};

}  // namespace QelBusinessExchange
