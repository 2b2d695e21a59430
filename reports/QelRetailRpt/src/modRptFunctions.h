#pragma once
// The helper module of the report classes and filter forms: the column
// declaration that fills a report's header vector, the filter title, SQL
// through the host's application connection, the data-rights condition,
// the combo-box helpers and the report-date rules.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "QelRetailRpt/ComboLists.h"
#include "ado/Recordset.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"

namespace QelRetailRpt {

// The vector AddHeaderColumn appends to; nullptr releases it.
void SetHeaderVector(std::shared_ptr<lumo::Vector> header);
// Appends a column description (FColCaption, FHeadSecond, FColType,
// FColName, FVisible 1/0, FForceHide when the edition is outside `mask`);
// makes a fresh current vector first when none is set.
void AddHeaderColumn(const std::string& caption, const std::string& headSecond, const std::string& colType,
                     const std::string& colName, bool visible, int16_t mask);
std::shared_ptr<lumo::Vector> currentHeaderVector();

// The title lines of a filter (FCaption, FIndex); sets property
// "ShowInPreview" = 1 (a new property dictionary when none is given).
// A filter line that cannot be written raises its error: a printed title
// never leaves out a filter the report was run with.
std::shared_ptr<lumo::Vector> BuildFilterTitle(const std::shared_ptr<lumo::Dictionary>& filter,
                                               std::shared_ptr<lumo::Dictionary>& property);
// One caption line from the first present begin and end keys; false when
// none was added (keys missing, edition outside the mask); a value that
// cannot be read raises.
bool AddRangeCaption(lumo::Vector& title, const lumo::Dictionary& filter, int32_t index, std::string_view label,
                     std::span<const char* const> beginKeys, std::span<const char* const> endKeys, bool range,
                     int32_t mask);

// Runs SQL through "QelMAppConnection.AppConnection" with the login
// properties; a failure is raised again with the source
// "ZarMAppConnection.AppConnection:Execute".
std::shared_ptr<ado::Recordset> ExecRptSQL(const std::string& sql);

// FindComboItemData, FillComboFromList: QelRetailRpt/ComboLists.h

// Appends the data-rights condition of the tables (dictionaries with
// "DataTable", "DataTableAs", "ItemClassType") to `clause`; false, clause
// unchanged, when data rights are not in force. The condition matches the
// user's id as a whole element of the row's comma list of user ids, and a
// table counts when its item class is a whole element of the list of
// classes under data rights.
bool AppendDataRightsClause(const lumo::Vector& tables, std::string& clause);

// 1 when the report's dates may not precede the account set's start date.
int32_t GetRptDateRule(std::string_view rptId);
// The first and last day ("YYYY-MM-DD") of the account set's start period;
// both left alone when the account set has none.
void GetStartPeriodDates(std::string& beginDate, std::string& endDate);

}  // namespace QelRetailRpt
