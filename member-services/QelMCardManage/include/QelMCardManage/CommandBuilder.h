#pragma once
// The reduced table command builder of the member-card libraries: it is
// bound to a data source, told a table and a record dictionary of values,
// told the table's columns, and then writes one statement whose values travel
// as parameters.
//
//   CommandBuilder cb;
//   cb.initClassDataEnv(dataSource);
//   cb.create("T_Pos_VipRecord", record);
//   cb.describField("FCardId", ado::adVarChar, 20);
//   cb.describField("FVipName", ado::adVarChar, 20);
//   cb.execUpdate("FCardId", oldCardId);   // UPDATE ... SET FCardId=?,FVipName=? WHERE FCardId='...'
//
// The columns written are the described ones, in description order, that the
// record holds. Descriptions stay in place across create() calls, so a caller
// may describe the columns once and then create() and write each record.
// Errors of ADO, the database or the data source go to the caller.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/Object.h"
#include "automation/Variant.h"
#include "host/IDataSource.h"

namespace ado {
class Command;
class Connection;
}  // namespace ado
namespace lumo {
class Dictionary;
}

namespace QelMCardManage {

class CommandBuilder : public automation::Object {
public:
    struct FieldDescription {
        std::string name;
        int32_t dataType = 0;  // ADO data type as described
        int32_t size = 0;
        bool required = false;  // kept, not used by the writes
        automation::Variant defaultValue;
        int32_t parameterType = 0;  // as the data source's type information answers
        int32_t parameterSize = 0;
    };

    CommandBuilder() = default;
    const automation::ClassInfo& classInfo() const override;

    // Keeps the data source: create() takes its connection from it and
    // describField() its type information.
    void initClassDataEnv(std::shared_ptr<host::IDataSource> dataSource);
    // The table of the next statement; a record, when given, is the source of
    // the values from now on (without one the previous record stays). A new
    // command (text) on the given connection or the data source's.
    void create(const std::string& table, std::shared_ptr<lumo::Dictionary> fields = nullptr,
                std::shared_ptr<ado::Connection> connection = nullptr);
    // Appends a column description; a value, when given, is stored in the
    // record under the column's name so that the column is written.
    void describField(const std::string& name, int32_t dataType, int32_t size = 0, bool required = false,
                      const automation::Variant& value = automation::Variant::missing(),
                      const automation::Variant& defaultValue = automation::Variant::missing());

    // DELETE FROM table WHERE key=value.
    void execDelete(const std::string& keyField, const std::string& keyValue);
    // INSERT INTO table (columns) VALUES (?,...); the key arguments are not used.
    void execInsert(const std::string& keyField = {}, const std::string& keyValue = {});
    // UPDATE table SET column=?,... WHERE key=value; True when it changed a
    // row (False: no row holds the key, as when another writer on a server
    // deleted it after the caller looked).
    bool execUpdate(const std::string& keyField, const std::string& keyValue);

    const std::vector<FieldDescription>& fields() const { return descriptions_; }
    // The command of the last create() (its text and parameters after a write).
    const std::shared_ptr<ado::Command>& command() const { return command_; }

private:
    struct Included {
        const FieldDescription* field;
        automation::Variant value;
    };
    std::vector<Included> includedFields() const;
    std::string columnList() const;
    std::string assignmentList();
    std::string placeholderList();
    void appendParameter(const Included& field);
    void bindConnection();
    void run(const std::string& text);
    // The same, answering how many rows it changed.
    int64_t runCounted(const std::string& text);

    // Late-bound forms.
    void initLate(const automation::Variant& dataSource);
    void createLate(const std::string& table, const automation::Variant& fields, const automation::Variant& connection);
    void describLate(const std::string& name, int32_t dataType, std::optional<int32_t> size,
                     std::optional<bool> required, const automation::Variant& value,
                     const automation::Variant& defaultValue);
    void insertLate(const automation::Variant& keyField, const automation::Variant& keyValue);

    std::shared_ptr<host::IDataSource> dataSource_;
    std::string table_;
    std::shared_ptr<lumo::Dictionary> values_;
    std::vector<FieldDescription> descriptions_;
    std::shared_ptr<ado::Command> command_;
    std::shared_ptr<ado::Connection> connection_;
};

}  // namespace QelMCardManage
