/*
 * Runs a stored procedure over the data source's own connection, after checking that it exists,
 * and turns its return value into a yes or no.
 */
#include "QueryObjectInUsed.h"

#include "Errors.h"
#include "ado/Command.h"
#include "ado/Connection.h"
#include "ado/Constants.h"
#include "ado/Parameter.h"
#include "ado/Parameters.h"
#include "automation/Error.h"

namespace QelLSMBaseData {

bool QueryObjectInUsed(host::IDataSource& dataSource, int32_t objectType, const automation::Variant& itemID) {
    if (!dataSource.procSupported("sp_ObjectInUsed"))
        automation::raise(err::NotFound, "ZarLSMBaseData.BaseDataMaintain.CheckObjectInUsed",
                          "sp_ObjectInUsed Not Found");
    auto command = std::make_shared<ado::Command>();
    command->setActiveConnection(automation::Variant(dataSource.connection()));
    command->setCommandType(ado::adCmdStoredProc);
    // Zero makes ADO wait without a limit, so a long search ends with an answer and not with a
    // timeout error.
    command->setCommandTimeout(0);
    command->setCommandText("sp_ObjectInUsed");
    auto parameters = command->parameters();
    // The return value has to come first: the parameters have no names, so their order alone binds
    // them, and the answer is read from item 0 below.
    parameters->add(command->createParameter(std::string(), ado::adInteger, ado::adParamReturnValue, 0));
    parameters->add(command->createParameter(std::string(), ado::adInteger, ado::adParamInput, 0, objectType));
    // The key goes as text, so number keys (12 becomes '12') and text keys share one call.
    parameters->add(command->createParameter(std::string(), ado::adVarChar, ado::adParamInput, 20,
                                             automation::Variant(itemID.value().toString())));
    command->execute(nullptr, automation::Variant::missing(), -1);
    const automation::Variant answer = parameters->item(0)->value();
    return !answer.isEmptyOrNull() && answer.toLong() != 0;
}

}  // namespace QelLSMBaseData
