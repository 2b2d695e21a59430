/*
 * Lays out the account-control form and turns its buttons into calls on the two automation objects
 * that manager() and dictionary() create. The service requests run inside attempt(), which puts
 * the sentence a request returns, or the wording of an automation error, on lblMessage. The list
 * views are refilled from the service's answers and not edited in place. profileShown_ and
 * dictShown_ are compared with the two value boxes to tell typed text from shown text, so code
 * that fills or stores a box must update its partner too. profileRead_ ties a profile save to the
 * value last read for the same category and key.
 */
#include "AccountControlForm.h"

#include "FailureText.h"
#include "HostText.h"
#include "Sorvin123/UserDictEntryRule.h"
#include "ado/Recordset.h"
#include "automation/Registry.h"
#include "host/FailureCauses.h"
#include "lumo/Dictionary.h"
#include "ui/FormLayout.h"
#include "vb/Strings.h"

namespace retailhost {

using automation::Variant;

namespace {

// Null when the Variant's object is not a Recordset, since the cast yields null instead of
// throwing. The loops below therefore test rs before eof(), and such an answer reads as an empty
// list.
std::shared_ptr<ado::Recordset> recordsetOf(const Variant& v) {
    return std::dynamic_pointer_cast<ado::Recordset>(v.toObject());
}

}  // namespace

AccountControlForm::AccountControlForm() : Form("frmAcctCtl") {
    setCaption("账套管理");
    lblCompany.setCaption("公司（代码、名称、密码）");
    cmdAddCompany.setCaption("新增公司");
    cmdDeleteCompany.setCaption("删除公司");
    // The order of the columns is relied on where rows are filled: the item's own text goes in the
    // first column, setSubItem 1 and 2 in the next two. A column moved here must move in
    // loadCompanies() as well; the other two lists follow the same scheme.
    lvCompanies.addColumn("代码", 1200);
    lvCompanies.addColumn("名称", 2400);
    lvCompanies.addColumn("级次", 600);
    lblAccount.setCaption("账套（代码、名称、数据库）；列出：公司代码（空为全部）与公司密码");
    chkTopLevel.setCaption("只列不属于公司的账套");
    cmdAddAccount.setCaption("新增账套");
    cmdAccountInUse.setCaption("使用状态");
    cmdListAccounts.setCaption("列出账套");
    lvAccounts.addColumn("代码", 1200);
    lvAccounts.addColumn("名称", 2400);
    lvAccounts.addColumn("数据库", 1200);
    lblProfile.setCaption("服务器参数（类别、键、值）");
    // Only the value boxes are compared on closing, so this preset category does not count as
    // typed work.
    txtProfileCategory.setText("Base");
    cmdGetProfile.setCaption("读取参数");
    cmdSetProfile.setCaption("保存参数");
    lblDict.setCaption("用户词典（类别、键、值）");
    cmdGetDictEntry.setCaption("读取词条");
    cmdSetDictEntry.setCaption("保存词条");
    cmdRemoveDictEntry.setCaption("删除词条");
    lvDict.addColumn("类别", 1200);
    lvDict.addColumn("键", 1200);
    lvDict.addColumn("值", 2400);
    cmdClose.setCaption("关闭");
    cmdClose.setCancel(true);
    // The boxes stand under their section's heading, without labels of their
    // own: a refusal names each as the heading and the catalogue do.
    const std::pair<ui::Control*, const char*> fields[] = {
        {&txtCompanyNumber, "公司代码"}, {&txtCompanyName, "公司名称"},  {&txtCompanyPassword, "公司密码"},
        {&txtAcctNumber, "账套代码"},    {&txtAcctName, "账套名称"},     {&txtAcctDB, "账套数据库"},
        {&txtListCompany, "公司代码"},   {&txtListPassword, "公司密码"}, {&txtProfileCategory, "参数类别"},
        {&txtProfileKey, "参数键"},      {&txtProfileValue, "参数值"},   {&txtDictCategory, "词条类别"},
        {&txtDictKey, "词条键"},         {&txtDictValue, "词条值"}};
    for (auto [box, field] : fields) box->setFieldName(field);
    // A company's password is typed unseen and read back by no road.
    for (ui::TextBox* secret : {&txtCompanyPassword, &txtListPassword}) secret->setPasswordChar("*");
    // A section each for companies, account sets, server profile values and
    // the user dictionary: its heading, its boxes and buttons on a row, its
    // list; the outcome under them and Close at the bottom right.
    ui::FormLayout()
        .field(lblCompany, 9000)
        .field(txtCompanyNumber, 1200)
        .beside(txtCompanyName, 2400)
        .beside(txtCompanyPassword, 1500)
        .beside(cmdAddCompany)
        .beside(cmdDeleteCompany)
        .fill(lvCompanies, 1200)
        .field(lblAccount, 9000)
        .field(txtAcctNumber, 1200)
        .beside(txtAcctName, 2400)
        .beside(txtAcctDB, 1500)
        .beside(cmdAddAccount)
        .beside(cmdAccountInUse)
        .field(txtListCompany, 1200)
        .beside(txtListPassword, 1500)
        .beside(chkTopLevel)
        .beside(cmdListAccounts)
        .fill(lvAccounts, 1200)
        .field(lblProfile, 9000)
        .field(txtProfileCategory, 1200)
        .beside(txtProfileKey, 2400)
        .beside(txtProfileValue, 2400)
        .beside(cmdGetProfile)
        .beside(cmdSetProfile)
        .field(lblDict, 9000)
        .field(txtDictCategory, 1200)
        .beside(txtDictKey, 1200)
        .beside(txtDictValue, 2400)
        .beside(cmdGetDictEntry)
        .beside(cmdSetDictEntry)
        .beside(cmdRemoveDictEntry)
        .fill(lvDict, 1200)
        .field(lblMessage, 9000)
        .buttons({&cmdClose})
        .applyTo(*this);

    // Both lists load in one request: an error from the companies skips the dictionary and is
    // shown. The empty string returned on success leaves the message line as it was.
    onLoad([this] {
        attempt([this] {
            loadCompanies();
            loadDictionary();
            return std::string();
        });
    });
    cmdAddCompany.onClick([this] { addCompany(); });
    cmdDeleteCompany.onClick([this] { deleteCompany(); });
    cmdAddAccount.onClick([this] { addAccount(); });
    cmdListAccounts.onClick([this] { listAccounts(); });
    cmdAccountInUse.onClick([this] { accountInUse(); });
    cmdGetProfile.onClick([this] { getProfile(); });
    cmdSetProfile.onClick([this] { setProfile(); });
    cmdGetDictEntry.onClick([this] {
        attempt([this] {
            // Filled through byRef by the call; it tells a missing entry from one whose value is
            // empty.
            Variant exists;
            std::string v =
                dictionary()
                    ->call("GetUserDictEntry", "", txtDictCategory.text(), txtDictKey.text(), automation::byRef(exists))
                    .toString();
            txtDictValue.setText(v);
            // Set together with the box, even for a missing entry, so that a value just read is
            // not taken for typed text.
            dictShown_ = v;
            std::string name = "“" + txtDictCategory.text() + "/" + txtDictKey.text() + "”";
            return exists.toBool() ? "词条" + name + " = “" + v + "”" : "没有词条" + name;
        });
    });
    cmdSetDictEntry.onClick([this] { setDictEntry(); });
    cmdRemoveDictEntry.onClick([this] {
        attempt([this] {
            // Looked up first, so that an absent entry is told as absent, with no removal call and
            // no reload.
            if (!storedDictEntry()) return "没有词条“" + txtDictCategory.text() + "/" + txtDictKey.text() + "”";
            dictionary()->call("RemoveUserDictEntry", "", txtDictCategory.text(), txtDictKey.text());
            loadDictionary();
            const bool removed = !storedDictEntry();
            // The box keeps its text after the removal; counting that text as shown stops the
            // closing question from asking about it.
            if (removed) dictShown_ = txtDictValue.text();
            return dictEntryOutcome(removed, "已删除词条 ", "没有删除");
        });
    });
    cmdClose.onClick([this] { unload(); });
    // A parameter's or an entry's value typed and not saved is asked about
    // before any road closes the screen; 是 saves it as its button does.
    guardTypedWork({
        .holds = [this] { return txtProfileValue.text() != profileShown_ || txtDictValue.text() != dictShown_; },
        .save =
            [this] {
                // The parameter goes first: if its save is refused, the dictionary entry is not
                // tried and false is returned. An unchanged value is skipped and counts as saved,
                // so with only the dictionary box edited, setDictEntry() alone decides.
                if (txtProfileValue.text() != profileShown_ && !setProfile()) return false;
                return txtDictValue.text() == dictShown_ || setDictEntry();
            },
        .drop =
            [this] {
                // The boxes are not cleared; taking their present text as shown is enough to make
                // holds answer false.
                profileShown_ = txtProfileValue.text();
                dictShown_ = txtDictValue.text();
            },
    });
}

// The dictionary logs a change it cannot make and answers as if it had
// made it: what it holds after the change tells whether it was made.
bool AccountControlForm::setDictEntry() {
    // attempt() returns nothing and swallows automation errors, so the result comes out through
    // this captured flag. It stays false on each early return and on an error.
    bool made = false;
    attempt([this, &made] {
        const std::string value = txtDictValue.text();
        const auto refusal = Sorvin123::userDictEntryRefusal(txtDictCategory.text(), txtDictKey.text(), value);
        // (A refused entry is refused there too, with a line in the service's log.)
        dictionary()->call("ModifyUserDictEntry", "", txtDictCategory.text(), txtDictKey.text(), value);
        // Reloaded before the outcome is known, so the list shows what the dictionary really holds
        // even when the change was not made.
        loadDictionary();
        const std::string name = "“" + txtDictCategory.text() + "/" + txtDictKey.text() + "”";
        if (refusal) return "词条" + name + "没有保存：" + *refusal;
        const auto stored = storedDictEntry();
        // It keeps no empty value for a key it does not hold.
        if (!stored && value.empty()) return "词条" + name + "没有保存：词典不为没有的键保存空的值。";
        // (It compares without regard to letter case.)
        made = stored && vb::StrComp(*stored, value, vb::CompareMethod::Text) == 0;
        // Only after a confirmed save: a refused value still differs from dictShown_ and so still
        // counts as typed work.
        if (made) dictShown_ = value;
        return dictEntryOutcome(made, "已保存词条 ", "没有保存");
    });
    return made;
}

// Created on first use and kept for later requests. If creation throws, manager_ stays empty and
// the next request tries again; calling this inside attempt() is what gets an automation error
// shown.
automation::ObjectPtr AccountControlForm::manager() {
    if (!manager_) manager_ = automation::CreateObject("Sorvin123.AcctMgr");
    return manager_;
}

// Works as manager() does, with an object of its own.
automation::ObjectPtr AccountControlForm::dictionary() {
    if (!dictionary_) dictionary_ = automation::CreateObject("Sorvin123.UserDictMgr");
    return dictionary_;
}

// Runs the request and shows its sentence; an empty one leaves the earlier message standing. Only
// AutomationError is caught here, so any other exception passes on to the caller.
void AccountControlForm::attempt(const std::function<std::string()>& request) {
    try {
        std::string done = request();
        if (!done.empty()) showOnMessageLine(lblMessage, done);
    } catch (const automation::AutomationError& e) {
        // The catalogue's own refusals as they are; a failure of a known cause
        // (a damaged or read-only catalogue, a full disk) by that cause; the
        // engine's words never alone.
        showOnMessageLine(lblMessage, host::toldFailure({e.number(), e.source(), e.description(), {}, 0}));
    }
}

void AccountControlForm::getProfile() {
    attempt([this] {
        std::string v = manager()->call("GetProfile", txtProfileKey.text(), txtProfileCategory.text()).toString();
        txtProfileValue.setText(v);
        profileShown_ = v;
        // Category and key are kept with the value because their boxes can be edited afterwards;
        // setProfile() uses the value only while both still match.
        profileRead_ = ProfileRead{txtProfileCategory.text(), txtProfileKey.text(), v};
        return "参数“" + txtProfileCategory.text() + "/" + txtProfileKey.text() + "” = “" + v + "”";
    });
}

bool AccountControlForm::setProfile() {
    bool saved = false;
    attempt([this, &saved] {
        // Saved over the value the screen read: another clerk's save since is
        // refused, and one never read must still be unset. What was typed stays.
        const bool read = profileRead_ && profileRead_->category == txtProfileCategory.text() &&
                          profileRead_->key == txtProfileKey.text();
        // The last argument is the value expected to be in place. After reading "5" and typing
        // "7", the call sends "7" with "5" as expected; with the key edited since the reading, it
        // sends an empty expected value instead. An automation error here skips the lines below,
        // so the remembered state changes only after an accepted save.
        manager()->call("SetProfile", txtProfileKey.text(), txtProfileCategory.text(), txtProfileValue.text(),
                        read ? profileRead_->value : std::string());
        // The saved value becomes the expected one, so a second save of the same key needs no new
        // reading.
        profileRead_ = ProfileRead{txtProfileCategory.text(), txtProfileKey.text(), txtProfileValue.text()};
        profileShown_ = txtProfileValue.text();
        saved = true;
        return "已保存参数“" + txtProfileCategory.text() + "/" + txtProfileKey.text() + "”";
    });
    return saved;
}

// The three boxes travel as one dictionary under field names. The list is reloaded before the
// message is made, so both show the new company.
void AccountControlForm::addCompany() {
    attempt([this] {
        auto company = lumo::Dictionary::create();
        company->setItem("FNumber", Variant(txtCompanyNumber.text()));
        company->setItem("FName", Variant(txtCompanyName.text()));
        company->setItem("FPassword", Variant(txtCompanyPassword.text()));
        manager()->call("AddCompany", Variant(company));
        loadCompanies();
        return "已新增公司“" + txtCompanyNumber.text() + " " + txtCompanyName.text() + "”";
    });
}

void AccountControlForm::deleteCompany() {
    attempt([this] {
        auto company = lumo::Dictionary::create();
        // Only the number is sent; the name and password boxes play no part in a deletion.
        company->setItem("FNumber", Variant(txtCompanyNumber.text()));
        // False is told as no such company, while a refusal arrives as an error and goes to
        // attempt(). The list is reloaded for either answer.
        bool deleted = manager()->call("DeleteCompany", Variant(company)).toBool();
        loadCompanies();
        return (deleted ? "已删除公司“" : "没有公司“") + txtCompanyNumber.text() + "”";
    });
}

void AccountControlForm::addAccount() {
    attempt([this] {
        // An empty database box falls back on the account number: number "001" with no database
        // gives database "001".
        std::string database = txtAcctDB.text().empty() ? txtAcctNumber.text() : txtAcctDB.text();
        manager()->call("AddAccount", txtAcctNumber.text(), txtAcctName.text(), "", 0, 1, ".", "sa", "", database,
                        "4.0");
        return "已新增账套“" + txtAcctNumber.text() + " " + txtAcctName.text() + "”";
    });
}

void AccountControlForm::listAccounts() {
    // A refused list leaves no earlier list standing.
    lvAccounts.clearItems();
    attempt([this] {
        // The service's own word for the account sets of no company.
        const bool topLevel = chkTopLevel.checked();
        // The check box wins over a typed company number, and the password box is sent in both
        // cases.
        auto rs = recordsetOf(manager()->call("GetCompanyAcctList", topLevel ? "NoneCompany" : txtListCompany.text(),
                                              txtListPassword.text()));
        std::string names;
        for (; rs && !rs->eof(); rs->moveNext()) {
            auto& item = lvAccounts.addItem(rs->value("FAcctNumber").toString());
            item.setSubItem(1, rs->value("FAcctName").toString());
            item.setSubItem(2, rs->value("FDBName").toString());
            // Opens a quotation for each account set and puts the separator before all but the
            // first: sets 01 A and 02 B give “01 A”、“02 B”.
            names += (names.empty() ? "“" : "、“") + rs->value("FAcctNumber").toString() + " " +
                     rs->value("FAcctName").toString() + "”";
        }
        // Tests in the same order as the call above, so that the message names the list that was
        // really asked for.
        std::string whose = topLevel                        ? "不属于公司的"
                            : txtListCompany.text().empty() ? "全部"
                                                            : "公司“" + txtListCompany.text() + "”的";
        return names.empty() ? whose + "账套: 无" : whose + "账套: " + names;
    });
}

// AccountInUse takes the set's FAcctID, while the clerk types its number, so the full list is
// searched for the number first. The comparison is exact, and the first match ends the search.
void AccountControlForm::accountInUse() {
    attempt([this] {
        auto rs = recordsetOf(manager()->call("GetCompanyAcctList", "", ""));
        for (; rs && !rs->eof(); rs->moveNext()) {
            if (rs->value("FAcctNumber").toString() != txtAcctNumber.text()) continue;
            bool inUse = manager()->call("AccountInUse", rs->value("FAcctID").toLong()).toBool();
            return "账套“" + txtAcctNumber.text() + (inUse ? "”正在使用" : "”未在使用");
        }
        // Reached when no row matches, and also when the list is empty or no recordset came back.
        return "没有账套“" + txtAcctNumber.text() + "”";
    });
}

// Fetches before clearing, so an error from the service leaves the earlier rows standing, unlike
// listAccounts(). Errors are not caught here; callers run it inside attempt().
void AccountControlForm::loadCompanies() {
    auto rs = recordsetOf(manager()->call("GetCompanyList"));
    lvCompanies.clearItems();
    for (; rs && !rs->eof(); rs->moveNext()) {
        auto& item = lvCompanies.addItem(rs->value("FNumber").toString());
        item.setSubItem(1, rs->value("FName").toString());
        item.setSubItem(2, rs->value("FLevel").toString());
    }
}

// Keeps "no entry" apart from "an empty value": nullopt for the first, an empty string for the
// second. It reads the boxes afresh, so it speaks of the entry named there at the moment of the
// call.
std::optional<std::string> AccountControlForm::storedDictEntry() {
    Variant exists;
    std::string value =
        dictionary()
            ->call("GetUserDictEntry", "", txtDictCategory.text(), txtDictKey.text(), automation::byRef(exists))
            .toString();
    if (!exists.toBool()) return std::nullopt;
    return value;
}

// The name is put after done but before undone, so done carries its own trailing space. With
// category A and key B, a save gives 已保存词条 “A/B”, and a failed one starts 词条“A/B”没有保存.
std::string AccountControlForm::dictEntryOutcome(bool made, const std::string& done, const std::string& undone) {
    const std::string name = "“" + txtDictCategory.text() + "/" + txtDictKey.text() + "”";
    if (made) return done + name;
    return "词条" + name + undone + "：用户词典写不进去，原因在账套管理服务的日志里。";
}

// Flattens a dictionary of dictionaries into rows: the outer key is the category, the inner pairs
// are key and value. Two categories with two entries and one entry give three rows; a category
// without entries gives none.
void AccountControlForm::loadDictionary() {
    // Cleared before the call, so an error or an answer of another type leaves the list empty.
    lvDict.clearItems();
    auto all = std::dynamic_pointer_cast<lumo::Dictionary>(dictionary()->call("GetAllUserDictList", "").toObject());
    if (!all) return;
    for (const auto& category : all->entries()) {
        auto entries = std::dynamic_pointer_cast<lumo::Dictionary>(category.value.toObject());
        // A category whose value is not itself a dictionary is passed over, and the rest are still
        // listed.
        if (!entries) continue;
        for (const auto& entry : entries->entries()) {
            auto& item = lvDict.addItem(category.key);
            item.setSubItem(1, entry.key);
            item.setSubItem(2, entry.value.toString());
        }
    }
}

}  // namespace retailhost
