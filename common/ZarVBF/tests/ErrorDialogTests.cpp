// HandleError and the error dialog: the message from the error-string file,
// the detail pane, language variants, parameters, and the dialog staying up
// when the error strings fail.
#include "Dialog.h"
#include "Fixture.h"
#include "ZarVBF/CaughtError.h"
#include "ZarVBF/XWF.h"
#include "automation/SafeArray.h"
#include "vb/Gbk.h"

namespace zarvbf_test {

using ZarVBF::XWF;

namespace {

// The low word, 0x4048, is 16456: the number under which the error-string file lists the text and
// which the detail pane shows.
const int32_t InUse = static_cast<int32_t>(0x80044048u);
const char* const InUseText = "已有业务发生或已被使用，不能删除！";

// What the error dialog showed while it was up.
struct Shown {
    std::string title;
    std::string message;
    std::string detail;
    int style = 0;
    bool imageVisible = false;
    int height = 0;
};

// Each expectDialog scripts one answer, and its call appends one entry to shown, so shown[n]
// belongs to the n-th dialog a test has announced this way. An announced dialog that does not
// appear fails in the fixture's TearDown.
class ErrorDialog : public ZarVBFTest {
protected:
    // Answers the next error dialog with OK, noting what it showed.
    void expectDialog() {
        // Runs while the dialog is still up, the only time its controls can be read, since closing
        // unloads it. The checks are EXPECT because ASSERT cannot be used in a lambda that returns
        // a value; the null test therefore has to guard the accesses.
        dialogs->then([this](const ui::DialogRequest& r) {
            auto* dlg = dynamic_cast<ZarVBF::Dialog*>(ui::app().activeForm());
            EXPECT_NE(dlg, nullptr) << "the error dialog is the active form";
            if (dlg) {
                EXPECT_EQ(dlg->lblmessage.caption(), r.text);
                EXPECT_EQ(dlg->RtDetail.text(), r.detail) << "the code, source and description reach the dialog host";
                shown.push_back({r.title, r.text, dlg->RtDetail.text(), r.style, dlg->Image1.visible(), dlg->height()});
            }
            return ui::DialogAnswer{ui::vbOK, {}, {}};
        });
    }
    // An error-string file of our own with these lines (written in GBK).
    void useErrorFile(const std::string& lines) {
        folder.write("ZarVBF.els", vb::gbk::toGbk(lines));
        ZarVBF::useErrorFileFolders({folder.path()});
    }

    std::vector<Shown> shown;
    TempFolder folder;
};

// The description puts a prefix before InUseText, so a test can tell the file's text from the
// error's own description.
automation::AutomationError inUseError() {
    return automation::AutomationError(InUse, "ZarMMCBaseData.VIPMaintain.Delete",
                                       std::string("当前会员卡") + InUseText);
}

// The code line gives the low word of the number twice, in decimal and in hexadecimal. The message
// comes from the file, while the longer description goes to the Detail line.
TEST_F(ErrorDialog, InUseErrorShowsTheFileTextCodeSourceAndDescription) {
    expectDialog();
    XWF::global().handleError(inUseError());

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "信息提示");
    EXPECT_EQ(shown[0].message, InUseText);
    EXPECT_EQ(shown[0].detail, std::string("错误代码:16456(4048H)\r\n"
                                           "Source  :ZarMMCBaseData.VIPMaintain.Delete\r\n"
                                           "Detail  :当前会员卡") +
                                   InUseText);
    EXPECT_EQ(ui::messageBoxIcon(shown[0].style), "Critical");
    EXPECT_TRUE(shown[0].imageVisible);
    EXPECT_EQ(shown[0].height, ZarVBF::Dialog::ClosedHeight);
    // Closing unloads it: the next error gets a fresh dialog.
    EXPECT_TRUE(ui::app().forms().empty());
}

TEST_F(ErrorDialog, InEnglishTheMessageCaptionAndCodeLabelAreTranslated) {
    useLanguage("en");
    expectDialog();
    XWF::global().handleError(inUseError());
    EXPECT_EQ(shown[0].title, "Information");
    EXPECT_EQ(shown[0].message, "It has business transactions or is in use, and cannot be deleted!");
    // Cuts the detail at the first carriage return, leaving just the code line to compare.
    EXPECT_EQ(shown[0].detail.substr(0, shown[0].detail.find('\r')), "Error code:16456(4048H)");
}

// "^|^" separates the parts and "~$~" marks a part for translation. " 1001 " carries no mark, so
// it keeps its text and its blanks in both languages, and the parts are joined without anything
// added between them.
TEST_F(ErrorDialog, DescriptionPartsAreTranslatedWhereMarked) {
    const std::string parts = "~$~客户^|^ 1001 ^|^~$~不存在";
    automation::AutomationError notFound(5, "ZarLSBaseData.frmEdit", parts);

    expectDialog();
    XWF::global().handleError(notFound);
    EXPECT_EQ(shown[0].message, "客户 1001 不存在") << "error 5 shows its description";
    EXPECT_EQ(shown[0].detail, "错误代码:5(5H)\r\nSource  :ZarLSBaseData.frmEdit")
        << "no Detail line: it is the message";

    ZarVBF::resetLanguage();
    useLanguage("en", {{"客户", "Customer"}, {"不存在", "does not exist"}});
    expectDialog();
    XWF::global().handleError(notFound);
    EXPECT_EQ(shown[1].message, "Customer 1001 does not exist");

    // Under another number the expanded description is the detail.
    expectDialog();
    // The empty source leaves out the Source line altogether.
    XWF::global().handleError(automation::AutomationError(InUse, "", parts));
    EXPECT_EQ(shown[2].detail, "Error code:16456(4048H)\r\nDetail  :Customer 1001 does not exist");
}

// Here the Detail line stays, though empty, because the message is not taken from a description.
// It is left out when the description itself serves as the message, as with error 5.
TEST_F(ErrorDialog, APlainNumberHasNoSourceAndAnEmptyDetailLine) {
    expectDialog();
    Variant none = Variant(automation::SafeArray::of({}));
    XWF::global().handleError(Variant(13), none);
    EXPECT_EQ(shown[0].message, "类型不匹配");
    EXPECT_EQ(shown[0].detail, "错误代码:13(DH)\r\nDetail  :");
}

// Never the runtime's words for an error it has no text for: the caller's own.
TEST_F(ErrorDialog, ANumberNeitherTheFileNorTheRunTimeKnowsShowsTheDescription) {
    // The low word 0x0E14 is 3604. With no text found for it the description moves up to be the
    // message, so the Detail line disappears.
    expectDialog();
    XWF::global().handleError(
        automation::AutomationError(static_cast<int32_t>(0x80040E14u), "Microsoft OLE DB", "语法错误"));
    EXPECT_EQ(shown[0].message, "语法错误");
    EXPECT_EQ(shown[0].detail, "错误代码:3604(E14H)\r\nSource  :Microsoft OLE DB");
}

// In the file a placeholder is a backslash and a question mark; the C++ literal doubles the
// backslash. The first parameter replaces the first placeholder and the second the next, giving
// "单据X已被Y使用".
TEST_F(ErrorDialog, ParametersFillThePlaceholdersInOrder) {
    useErrorFile("[XWErrors]\r\n16456=单据\\?已被\\?使用\r\n16457=没有参数\r\n");
    expectDialog();
    XWF::global().handleError(inUseError(), {Variant("X"), Variant("Y")});
    EXPECT_EQ(shown[0].message, "单据X已被Y使用");
    expectDialog();
    // Both values still use up their placeholders, so the text closes up around them and no marker
    // is left in it.
    XWF::global().handleError(inUseError(), {Variant::null(), Variant(automation::SafeArray::of({1}))});
    EXPECT_EQ(shown[1].message, "单据已被使用") << "a parameter without a text form adds nothing";

    // Late bound, with an empty array and a text without placeholders.
    expectDialog();
    Variant empty(automation::SafeArray::of({}));
    // Passes the bare number 16457, already the key of the file, and hands the array over by
    // reference as a late-bound caller would.
    automation::CreateObject("ZarVBF.XWF")->call("HandleError", Variant(16457), automation::byRef(empty));
    EXPECT_EQ(shown[2].message, "没有参数");
}

// Two placeholders but one parameter: the half-filled text is dropped and the description is
// shown, so reporting an error does not raise another one.
TEST_F(ErrorDialog, TooFewParametersShowTheDescriptionInsteadOfFailing) {
    useErrorFile("[XWErrors]\r\n16456=单据\\?已被\\?使用\r\n");
    expectDialog();
    EXPECT_NO_THROW(XWF::global().handleError(inUseError(), {Variant("X")}));
    EXPECT_EQ(shown[0].message, std::string("当前会员卡") + InUseText);
}

// The temporary folder is empty, so the lookup finds no file. The code line is still built, as it
// needs just the number.
TEST_F(ErrorDialog, AMissingErrorFileShowsTheDescriptionInsteadOfFailing) {
    ZarVBF::useErrorFileFolders({folder.path()});
    expectDialog();
    EXPECT_NO_THROW(XWF::global().handleError(inUseError()));
    EXPECT_EQ(shown[0].message, std::string("当前会员卡") + InUseText);
    EXPECT_EQ(shown[0].detail.substr(0, shown[0].detail.find('\r')), "错误代码:16456(4048H)");
}

TEST_F(ErrorDialog, TheCodeButtonOpensAndClosesTheDetailPane) {
    dialogs->then([](const ui::DialogRequest&) {
        // Takes the dialog from the default instance, which is the one handleError has on show at
        // this moment.
        auto& dlg = *ui::defaultInstance<ZarVBF::Dialog>();
        EXPECT_EQ(dlg.btnDetail.caption(), "查看错误代码");
        EXPECT_EQ(dlg.OKButton.caption(), "确定(&O)");
        dlg.btnDetail.userClick();
        EXPECT_TRUE(dlg.detailOpen());
        EXPECT_EQ(dlg.height(), ZarVBF::Dialog::ClosedHeight + ZarVBF::Dialog::DetailPaneHeight);
        dlg.btnDetail.userClick();
        EXPECT_FALSE(dlg.detailOpen());
        EXPECT_EQ(dlg.height(), ZarVBF::Dialog::ClosedHeight);
        // Leaves the pane open on purpose: the second error can report ClosedHeight only if the
        // state of this dialog is not carried over.
        dlg.btnDetail.userClick();  // left open: the next error starts closed again
        return ui::DialogAnswer{ui::vbOK, {}, {}};
    });
    XWF::global().handleError(inUseError());
    expectDialog();
    XWF::global().handleError(inUseError());
    EXPECT_EQ(shown[0].height, ZarVBF::Dialog::ClosedHeight);
}

TEST_F(ErrorDialog, ComesToTheFrontOverAModalForm) {
    auto outer = std::make_shared<ui::Form>("frmCard");
    // Posted before the modal show, because show does not return until the form is gone. The
    // posted work raises the error with the form up and then unloads it, which lets show return
    // and the checks run.
    ui::app().post([&] {
        expectDialog();
        XWF::global().handleError(inUseError());
        outer->unload();
    });
    outer->show(ui::vbModal);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, InUseText);
}

TEST_F(ErrorDialog, AnErrorObjectIsReadByItsMemberNames) {
    // An ADO error, or any object with Number, Description and Source.
    auto adoError = std::make_shared<automation::DynamicObject>("Error");
    adoError->property("Number", Variant(InUse))
        .property("Description", Variant("in use"))
        .property("Source", Variant("ADO"));
    expectDialog();
    Variant none;
    XWF::global().handleError(Variant(adoError), none);
    // The Number property is reduced to 16456 just as a thrown error's number is, so the file
    // supplies the message and Description goes to the detail.
    EXPECT_EQ(shown[0].message, InUseText);
    EXPECT_EQ(shown[0].detail, "错误代码:16456(4048H)\r\nSource  :ADO\r\nDetail  :in use");
}

}  // namespace

}  // namespace zarvbf_test
