#pragma once
// ADO's Command: a text with "?" marks bound to its parameters in order, or
// a stored procedure registered with sqldb::ProcedureRegistry, whose
// arguments are the parameters in order (the return-value parameter aside);
// output and input-output parameters and the return value come back into
// the parameters after Execute.
//
// Typed use from C++:
//   auto cmd = std::make_shared<ado::Command>();
//   cmd->setActiveConnection(automation::Variant(cn));
//   cmd->setCommandText("select * from t where a = ? and b = ?");
//   cmd->parameters()->add(cmd->createParameter("a", ado::adInteger, ado::adParamInput, 4, 12));
//   auto rs = cmd->execute();
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado/Parameters.h"
#include "automation/Object.h"
#include "automation/Variant.h"
#include "sqldb/BatchResult.h"

namespace ado {

class Connection;
class Recordset;

class Command : public automation::Object {
public:
    using Variant = automation::Variant;

    Command();

    Variant activeConnection() const;
    void setActiveConnection(const Variant& connection);  // a Connection, a connection string, or Nothing
    std::shared_ptr<Connection> connection() const { return connection_; }
    const std::string& commandText() const { return text_; }
    void setCommandText(const std::string& text) { text_ = text; }
    int32_t commandType() const { return type_; }
    void setCommandType(int32_t type);
    int32_t commandTimeout() const { return timeout_; }
    void setCommandTimeout(int32_t seconds);
    bool prepared() const { return prepared_; }
    void setPrepared(bool p) { prepared_ = p; }
    bool namedParameters() const { return namedParameters_; }
    void setNamedParameters(bool n) { namedParameters_ = n; }
    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    int32_t state() const { return 0; }
    std::shared_ptr<Parameters> parameters() const { return parameters_; }

    std::shared_ptr<Parameter> createParameter(std::optional<std::string> name = {}, std::optional<int32_t> type = {},
                                               std::optional<int32_t> direction = {}, std::optional<int32_t> size = {},
                                               const Variant& value = Variant::missing());
    // parameterValues: an array of values for the input parameters of this
    // run (or for the "?" marks when the command has no Parameter objects).
    std::shared_ptr<Recordset> execute(int64_t* recordsAffected = nullptr,
                                       const Variant& parameterValues = Variant::missing(), int32_t options = -1);
    void cancel() {}

    // Runs the command and hands back its results (for Recordset.Open).
    std::vector<sqldb::StatementResult> run(int64_t* recordsAffected, const Variant& parameterValues, int32_t options);

    const automation::ClassInfo& classInfo() const override;

private:
    Variant executeLate(Variant& recordsAffected, const Variant& parameterValues, std::optional<int32_t> options);
    std::vector<sqldb::StatementResult> runProcedure(const std::vector<Variant>& overrides);
    std::vector<sqldb::StatementResult> runText(int64_t* affected, const std::vector<Variant>& overrides, int32_t kind);
    // A parameter's value for the text's "?" at `index`.
    sqldb::Value textValue(const Parameter& parameter, size_t index) const;

    std::shared_ptr<Connection> connection_;
    std::string text_;
    int32_t type_ = 8;  // adCmdUnknown, run as text
    int32_t timeout_ = 30;
    bool prepared_ = false;
    bool namedParameters_ = false;
    std::string name_;
    std::shared_ptr<Parameters> parameters_;
};

}  // namespace ado
