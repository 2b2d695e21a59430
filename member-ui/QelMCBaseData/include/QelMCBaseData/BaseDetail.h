#pragma once
// The row-text provider of a ledger grid ("QelMCBaseData.BaseDetail"): the
// grid holds no data and asks its form for the text of each row; the form
// hands the question to its BaseDetail. Row 1 is the title row (the
// captions), grid row r shows record r - 1 of the row source: a Lumo vector
// of record dictionaries (Info) or an ADO recordset (vipInfo). Every cell
// is followed by "|".
//
//   auto rows = std::make_shared<QelMCBaseData::BaseDetail>();
//   rows->setLdg(grid);                       // the ledger grid (kept by reference)
//   rows->setFields(QelMCBaseData::fieldList({...}));
//   rows->setInfo(vector);  rows->takeJournalData();
//   grid.onGetRowText([rows](int r, std::string& text, int32_t& colour) {
//       text = r == 1 ? rows->tRowData(1) : rows->dRowData(r, colour);
//   });
//
// Cells by the field's ADO type: 5 two decimals (the field "FResidualAmt"
// unscrambled first), 7 "yyyy-mm-dd", 11 "是"/"否"; other types: a caption
// holding "%" reads the value under the caption and shows it x 100 with
// "%", "index" the running number, "Sel" always "是", "FDeleted" "是"/"否"
// and the row's colour (255 red when 1, else 0), anything else the trimmed
// text. A type-5 column captioned with "%" is an ordinary two-decimal one.
//
// Errors: TakeJournalData / TakeJournalVipData answer False when a step
// fails; TRowData never fails; DRowData / DRowVipData raise to the caller
// when a value cannot be read or formatted (no field list, a bad number).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QelMCBaseData/TypeField.h"
#include "automation/ClassInfo.h"

namespace ado {
class Recordset;
}
namespace lumo {
class Vector;
}
namespace ui {
class LedgerGrid;
}

namespace QelMCBaseData {

class BaseDetail : public automation::Object {
public:
    const automation::ClassInfo& classInfo() const override;

    void setFields(const automation::ObjectPtr& holder);
    void setFieldSpecs(std::vector<TypeFieldSpec> fields) { fields_ = std::move(fields); }
    void setLdg(const automation::ObjectPtr& grid);
    void setInfo(const automation::ObjectPtr& rows);
    void setVipInfo(const automation::ObjectPtr& recordset);

    bool takeJournalData(const automation::Variant& sql = automation::Variant::missing());
    bool takeJournalVipData(const automation::Variant& sql = automation::Variant::missing());
    std::string tRowData(int32_t row);
    std::string dRowData(int32_t row, int32_t& colour);
    std::string dRowVipData(int32_t row, int32_t& colour);

    const std::vector<TypeFieldSpec>& fields() const { return fields_; }

private:
    template <class ValueOf>
    std::string rowText(int32_t row, int32_t& colour, const ValueOf& valueOf) const;
    automation::Variant dRowDataMember(int32_t row, automation::Variant& colour);
    automation::Variant dRowVipDataMember(int32_t row, automation::Variant& colour);
    void setFieldsMember(const automation::Variant& holder) { setFields(holder.toObject()); }
    void setLdgMember(const automation::Variant& grid) { setLdg(grid.toObject()); }
    void setInfoMember(const automation::Variant& rows) { setInfo(rows.toObject()); }
    void setVipInfoMember(const automation::Variant& rs) { setVipInfo(rs.toObject()); }

    std::vector<TypeFieldSpec> fields_;
    std::shared_ptr<ui::LedgerGrid> grid_;
    std::shared_ptr<lumo::Vector> info_;
    std::shared_ptr<ado::Recordset> vipInfo_;
};

}  // namespace QelMCBaseData
