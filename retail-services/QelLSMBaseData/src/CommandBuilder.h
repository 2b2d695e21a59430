#pragma once
// The table command builder of the retail base-data tier: it writes one
// table from a record dictionary of column values and the descriptions of
// the table's columns, with the values as parameters of the statement.
//
//   CommandBuilder cb;
//   cb.initClassDataEnv(dataSource);
//   cb.create("T_Pos_Counter", record);          // keeps a copy of the record
//   info->constructDataField(cb);                // DescribField per column
//   Variant key = cb.execInsertObject("FItemID", "FNumber", 1, 1, true);
//   cb.execUpdateObject("FItemID", key, "FNumber");
//   cb.execDeleteObject("FItemID", key, true);
//
// A present field is a described field that the record holds; statements
// name the present fields in description order. Before an insert the
// builder refuses a duplicate of the key fields (0x80044040; with
// automatic increment a taken FNumber is counted up instead), derives
// FShortNumber and FFullNumber from FNumber, and numbers the record: with
// the setting "Base"/"AutoNumbers" on the database does, else the record's
// key is written as the record gives it or, when the record has none, taken
// from the host's numbering service. Keys written into the text are quoted
// (or, for a type whose keys are numbers, must be whole numbers:
// 0x80044044).
//
// The builder opens no transaction: its statements belong to the caller's.
// Errors of ADO, of the host services and its own go to the caller (see
// Errors.h and CheckVariant for its own); `fields` keeps what was converted
// before a failure.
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
class Recordset;
}  // namespace ado
namespace lumo {
class Dictionary;
}

namespace QelLSMBaseData {

class CommandBuilder : public automation::Object {
public:
    struct FieldDesc {
        std::string name;
        int32_t dataType = 0;  // ADO data type
        int32_t size = 0;      // as described (characters of a text; 0 for numbers)
        int16_t typeAux = 0;
        int32_t paramSize = 0;  // from the data source's type description
        int16_t paramType = 0;
        bool required = false;
        automation::Variant defaultValue;
    };

    const automation::ClassInfo& classInfo() const override;

    // ---- public variables ---------------------------------------------------------
    const std::shared_ptr<lumo::Dictionary>& fields() const { return fields_; }
    void setFields(std::shared_ptr<lumo::Dictionary> fields) { fields_ = std::move(fields); }
    const std::shared_ptr<lumo::Dictionary>& params() const { return params_; }
    void setParams(std::shared_ptr<lumo::Dictionary> params) { params_ = std::move(params); }
    const std::string& filter() const { return filter_; }
    void setFilter(const std::string& filter) { filter_ = filter; }
    int32_t rowsAffected() const { return rowsAffected_; }
    void setRowsAffected(int32_t rows) { rowsAffected_ = rows; }

    // ---- binding and describing ---------------------------------------------------
    void initClassDataEnv(std::shared_ptr<host::IDataSource> dataSource);
    // The table, a copy of the record (when given) and the connection (the
    // data source's when left out); a new command.
    void create(const std::string& table, const std::shared_ptr<lumo::Dictionary>& fields = nullptr,
                std::shared_ptr<ado::Connection> connection = nullptr);
    void describField(const std::string& name, int32_t dataType, int32_t size = 0, bool required = false,
                      const automation::Variant& value = automation::Variant::missing(),
                      const automation::Variant& defaultValue = automation::Variant::missing());
    void describParam(const std::string& name, int32_t dataType, int32_t size = 0,
                      const automation::Variant& value = automation::Variant::missing());

    // ---- values ------------------------------------------------------------------------
    // Converts the present fields in place; with createNew, an absent
    // required field takes its default (0x80044043 when it has none).
    void checkFields(bool createNew = false);
    bool isFieldsDirty() const;

    // ---- plain statements -------------------------------------------------------------
    // INSERT of the present fields; False (nothing run) when none is present.
    bool execInsert();
    // UPDATE of the present fields WHERE Filter (every row without one), with
    // the described parameters; False when no field is present.
    bool execUpdate();
    // DELETE FROM the table WHERE Filter (every row without one).
    void execDelete();

    // ---- one record --------------------------------------------------------------------
    // Inserts the record (see the header comment); the new key, or Empty
    // when no field is present. keyFields: one column name or an array of them.
    automation::Variant execInsertObject(const std::string& pkField, const automation::Variant& keyFields,
                                         int32_t seed = 0, int32_t increment = 0, bool autoIncrement = false);
    // Updates the record whose pkField is pkValue, refusing key values that
    // another record holds (0x80044040) and a record that is gone
    // (0x80044041); False when no field is present.
    bool execUpdateObject(const std::string& pkField, const automation::Variant& pkValue,
                          const automation::Variant& keyFields);
    // Deletes the record whose pkField is pkValue (shop groups, type 623:
    // every row of the group that holds row pkValue); 0x80044041 when none
    // was deleted and raiseExistenceError is set.
    void execDeleteObject(const std::string& pkField, const automation::Variant& pkValue,
                          bool raiseExistenceError = false);

    int32_t commandTimeout() const;
    void setCommandTimeout(int32_t seconds);

    // For tests: the descriptions and the command of the last statement.
    const std::vector<FieldDesc>& fieldDescriptions() const { return fieldList_; }
    const std::shared_ptr<ado::Command>& command() const { return command_; }

private:
    enum class Kind { Insert, Update, Delete };
    struct Present {
        const FieldDesc* field;
        automation::Variant value;
    };
    std::vector<Present> presentFields() const;
    const FieldDesc* findField(const std::string& name) const;
    FieldDesc describe(const std::string& name, int32_t dataType, int32_t size);
    void appendFieldParameter(const Present& field);
    void appendKeyCondition(std::string& text, const std::vector<std::string>& keyFields,
                            const lumo::Dictionary& values, const std::string& separator);
    std::string buildCommandText();
    void prepareCommand();
    void clearParameters();
    bool runCommand();
    std::shared_ptr<ado::Recordset> runQuery(const std::string& text);
    int64_t runCounted(const std::string& text);
    bool useAutoNumbers();
    int32_t takeNextNumber(int32_t seed, int32_t increment);
    std::string loginProperties() const;

    // Late-bound forms.
    void initLate(const automation::Variant& dataSource);
    void createLate(const std::string& table, const automation::Variant& fields, const automation::Variant& connection);
    void describFieldLate(const std::string& name, int32_t dataType, std::optional<int32_t> size,
                          std::optional<bool> required, const automation::Variant& value,
                          const automation::Variant& defaultValue);
    void describParamLate(const std::string& name, int32_t dataType, std::optional<int32_t> size,
                          const automation::Variant& value);
    void checkFieldsLate(std::optional<bool> createNew) { checkFields(createNew.value_or(false)); }
    automation::Variant execInsertObjectLate(const std::string& pkField, const automation::Variant& keyFields,
                                             std::optional<int32_t> seed, std::optional<int32_t> increment,
                                             std::optional<bool> autoIncrement);
    void execDeleteObjectLate(const std::string& pkField, const automation::Variant& pkValue,
                              std::optional<bool> raiseExistenceError);
    automation::Variant fieldsLate() const;
    void setFieldsLate(const automation::Variant& fields);
    automation::Variant paramsLate() const;
    void setParamsLate(const automation::Variant& params);

    std::shared_ptr<lumo::Dictionary> fields_;
    std::shared_ptr<lumo::Dictionary> params_;
    std::string filter_;
    int32_t rowsAffected_ = 0;
    std::string table_;
    std::shared_ptr<ado::Connection> connection_;
    std::shared_ptr<ado::Command> command_;
    Kind kind_ = Kind::Insert;
    std::vector<FieldDesc> fieldList_;
    std::vector<FieldDesc> paramList_;
    std::shared_ptr<host::IDataSource> dataSource_;
};

// The column names of a KeyFields argument: one name, or an array of names.
std::vector<std::string> keyFieldNames(const automation::Variant& keyFields);

}  // namespace QelLSMBaseData
