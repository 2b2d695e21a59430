#pragma once
// "Sorvin123.UserDictMgr": the server's user dictionary, text values by
// category and key in the file common_chs.qelresx of the folder
// "C:\Program Files\Common Files\Tessary\J8\Resources" (mapped onto this
// computer's files, see system/WindowsPaths.h).
//
//     auto dict = automation::CreateObject("Sorvin123.UserDictMgr");
//     dict->call("ModifyUserDictEntry", "", "单位", "kg", "千克");
//     automation::Variant exists;
//     dict->call("GetUserDictEntry", "", "单位", "kg", automation::byRef(exists));   // "千克", True
//
// Every member takes the text sDSN first, which it does not use. No member
// raises: a failure is written to the server log under
// "UserDictMgr::<member>()" and the member answers its empty result (Nothing,
// the empty text, or no change). The file is read as UTF-16LE or UTF-8 when
// it starts with their byte-order mark, else as GBK, and written whole in
// UTF-16LE with a byte-order mark. Changes of several processes are
// serialised by a lock on "<file>.lock"; a change is written to a temporary
// file that then replaces the file, so a reader never sees half a file.
#include <string>

#include "automation/Object.h"
#include "automation/Variant.h"

namespace Sorvin123 {

class UserDictMgrImpl;

class UserDictMgr : public automation::Object {
public:
    UserDictMgr();
    ~UserDictMgr() override;

    // A Lumo dictionary of category dictionaries, or Nothing.
    automation::Variant getAllUserDictList(const std::string& dsn);
    automation::Variant getUserDictListByCategory(const std::string& dsn, const std::string& category);
    // The file's last change as 16 digits; "0000000000000000" without a file.
    std::string getUserDictTimestamp(const std::string& dsn);
    std::string getUserDictEntry(const std::string& dsn, const std::string& category, const std::string& key,
                                 bool& exists);
    void modifyUserDictEntry(const std::string& dsn, const std::string& category, const std::string& key,
                             const std::string& value);
    void removeUserDictEntry(const std::string& dsn, const std::string& category, const std::string& key);

    const automation::ClassInfo& classInfo() const override;

private:
    std::unique_ptr<UserDictMgrImpl> impl_;
};

}  // namespace Sorvin123
