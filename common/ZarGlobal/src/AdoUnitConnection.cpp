#include "AdoUnitConnection.h"

#include "ado/Recordset.h"

namespace ZarGlobal {

void AdoUnitConnection::open(const std::string& connectString) {
    connection_->setConnectionString(connectString);
    connection_->open(std::nullopt, std::string(), std::string());
}

void AdoUnitConnection::execute(const std::string& sql) { connection_->execute(sql, nullptr, -1); }

}  // namespace ZarGlobal
