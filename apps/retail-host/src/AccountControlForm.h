#pragma once
// The host's account-control screen ("账套管理"), a stand-in for the server
// tools: companies, the account sets of a company behind its password,
// server profile values and the user dictionary, all through the
// account-control service ("Sorvin123.AcctMgr", "Sorvin123.UserDictMgr"),
// in this process or in the local service when a setting names its socket.
// What each button did, or the service's refusal, shows in lblMessage.
#include <optional>
#include <string>

#include "ui/CheckBox.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/ListView.h"
#include "ui/TextBox.h"

namespace retailhost {

class AccountControlForm : public ui::Form {
public:
    AccountControlForm();

    ui::Label& lblCompany = add<ui::Label>("lblCompany");
    ui::TextBox& txtCompanyNumber = add<ui::TextBox>("txtCompanyNumber");
    ui::TextBox& txtCompanyName = add<ui::TextBox>("txtCompanyName");
    ui::TextBox& txtCompanyPassword = add<ui::TextBox>("txtCompanyPassword");
    ui::CommandButton& cmdAddCompany = add<ui::CommandButton>("cmdAddCompany");
    ui::CommandButton& cmdDeleteCompany = add<ui::CommandButton>("cmdDeleteCompany");
    ui::ListView& lvCompanies = add<ui::ListView>("lvCompanies");

    ui::Label& lblAccount = add<ui::Label>("lblAccount");
    ui::TextBox& txtAcctNumber = add<ui::TextBox>("txtAcctNumber");
    ui::TextBox& txtAcctName = add<ui::TextBox>("txtAcctName");
    ui::TextBox& txtAcctDB = add<ui::TextBox>("txtAcctDB");
    ui::CommandButton& cmdAddAccount = add<ui::CommandButton>("cmdAddAccount");
    ui::CommandButton& cmdAccountInUse = add<ui::CommandButton>("cmdAccountInUse");
    ui::TextBox& txtListCompany = add<ui::TextBox>("txtListCompany");
    ui::TextBox& txtListPassword = add<ui::TextBox>("txtListPassword");
    ui::CheckBox& chkTopLevel = add<ui::CheckBox>("chkTopLevel");
    ui::CommandButton& cmdListAccounts = add<ui::CommandButton>("cmdListAccounts");
    ui::ListView& lvAccounts = add<ui::ListView>("lvAccounts");

    ui::Label& lblProfile = add<ui::Label>("lblProfile");
    ui::TextBox& txtProfileCategory = add<ui::TextBox>("txtProfileCategory");
    ui::TextBox& txtProfileKey = add<ui::TextBox>("txtProfileKey");
    ui::TextBox& txtProfileValue = add<ui::TextBox>("txtProfileValue");
    ui::CommandButton& cmdGetProfile = add<ui::CommandButton>("cmdGetProfile");
    ui::CommandButton& cmdSetProfile = add<ui::CommandButton>("cmdSetProfile");

    ui::Label& lblDict = add<ui::Label>("lblDict");
    ui::TextBox& txtDictCategory = add<ui::TextBox>("txtDictCategory");
    ui::TextBox& txtDictKey = add<ui::TextBox>("txtDictKey");
    ui::TextBox& txtDictValue = add<ui::TextBox>("txtDictValue");
    ui::CommandButton& cmdGetDictEntry = add<ui::CommandButton>("cmdGetDictEntry");
    ui::CommandButton& cmdSetDictEntry = add<ui::CommandButton>("cmdSetDictEntry");
    ui::CommandButton& cmdRemoveDictEntry = add<ui::CommandButton>("cmdRemoveDictEntry");
    ui::ListView& lvDict = add<ui::ListView>("lvDict");

    ui::Label& lblMessage = add<ui::Label>("lblMessage");
    ui::CommandButton& cmdClose = add<ui::CommandButton>("cmdClose");

private:
    // Runs one request to the service; its refusal is shown, not raised.
    void attempt(const std::function<std::string()>& request);
    automation::ObjectPtr manager();
    automation::ObjectPtr dictionary();
    void addCompany();
    void deleteCompany();
    void addAccount();
    void listAccounts();
    void accountInUse();
    void loadCompanies();
    void loadDictionary();
    // The dictionary's value of the entry in the boxes; nothing when it has none.
    std::optional<std::string> storedDictEntry();
    // What the message says of a change of that entry, made or not.
    std::string dictEntryOutcome(bool made, const std::string& done, const std::string& undone);

    // The server profile value as the screen last read or saved it, by
    // category and key: a save writes over that value alone.
    struct ProfileRead {
        std::string category, key, value;
    };
    std::optional<ProfileRead> profileRead_;
    void getProfile();
    // True when the value was saved (a refusal is shown under the boxes).
    bool setProfile();
    bool setDictEntry();

    // The values the screen last showed in the boxes of a server parameter's
    // and of a dictionary entry's value (as read or saved): a text that
    // differs was typed and is asked about before the screen closes.
    std::string profileShown_;
    std::string dictShown_;

    automation::ObjectPtr manager_;
    automation::ObjectPtr dictionary_;
};

}  // namespace retailhost
