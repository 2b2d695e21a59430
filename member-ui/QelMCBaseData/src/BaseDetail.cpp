/*
 * Turns records into the "|"-separated row texts of a ledger grid. The caller first sets the field
 * list, the grid and one of two sources, a vector of dictionaries or a recordset; the take methods
 * then size the grid, tRowData gives the header and lays out the columns, and the DRow methods
 * give one data row per call. Grid row 1 is the header, so grid row n shows record n - 1
 * throughout. Both sources share rowText, which sees them only through a lookup function.
 */
#include "QelMCBaseData/BaseDetail.h"

#include "FormValues.h"
#include "MemberCardCodec/AmountScrambler.h"
#include "ado/Recordset.h"
#include "lumo/Dictionary.h"
#include "lumo/Vector.h"
#include "ui/LedgerGrid.h"
#include "vb/Format.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

namespace {

// Decides the alignment in tRowData only; of these types, rowText chooses a format by type just
// for 5.
bool isNumberType(int16_t type) { return type == 3 || type == 4 || type == 5 || type == 6 || type == 131; }

// Numeric text is judged by its value, so "0" and " 0.00 " are false and "-1" is true; blank text
// is false. Any other text is left to toBool.
bool truthOf(const automation::Variant& v) {
    if (v.isEmptyOrNull()) return false;
    if (v.isString()) {
        std::string t = vb::Trim(v.toString());
        if (t.empty()) return false;
        if (vb::IsNumeric(automation::Variant(t))) return vb::Val(t) != 0;
    }
    return v.toBool();
}

}  // namespace

const automation::ClassInfo& BaseDetail::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<BaseDetail>("BaseDetail", [](auto& c) {
        c.writeOnly("Fields", &BaseDetail::setFieldsMember);
        c.writeOnly("Ldg", &BaseDetail::setLdgMember);
        c.writeOnly("Info", &BaseDetail::setInfoMember);
        c.writeOnly("vipInfo", &BaseDetail::setVipInfoMember);
        c.method("TakeJournalData", &BaseDetail::takeJournalData);
        c.method("TakeJournalVipData", &BaseDetail::takeJournalVipData);
        c.method("TRowData", &BaseDetail::tRowData);
        c.method("DRowData", &BaseDetail::dRowDataMember);
        c.method("DRowVipData", &BaseDetail::dRowVipDataMember);
    });
    return info;
}

// The columns are copied out of the holder at this moment, so later changes to its list need
// another call.
void BaseDetail::setFields(const automation::ObjectPtr& holder) {
    if (!holder) automation::raise(automation::err::ObjectNotSet, "QelMCBaseData.BaseDetail");
    fields_ = readFieldList(*holder);
}

// An object of another kind casts to null and then counts as not set: the take methods answer
// false and tRowData just builds its text. setInfo and setVipInfo treat their sources the same
// way.
void BaseDetail::setLdg(const automation::ObjectPtr& grid) { grid_ = std::dynamic_pointer_cast<ui::LedgerGrid>(grid); }

void BaseDetail::setInfo(const automation::ObjectPtr& rows) { info_ = std::dynamic_pointer_cast<lumo::Vector>(rows); }

void BaseDetail::setVipInfo(const automation::ObjectPtr& recordset) {
    vipInfo_ = std::dynamic_pointer_cast<ado::Recordset>(recordset);
}

bool BaseDetail::takeJournalData(const automation::Variant&) {
    if (!grid_) return false;
    // Going down to the header row first clears away the rows of an earlier fill, and it is also
    // the final state when no rows are set. Three records end at 4 grid rows.
    grid_->setRows(1);
    if (info_) grid_->setRows(info_->count() + 1);
    return true;
}

bool BaseDetail::takeJournalVipData(const automation::Variant&) {
    if (!grid_) return false;
    try {
        grid_->setRows(1);
        if (vipInfo_) {
            int32_t n = vipInfo_->recordCount();
            // ADO answers -1 when it cannot tell the count; the grid then gets 0 rows, without
            // even the header, while an empty recordset leaves 1.
            grid_->setRows(n < 0 ? 0 : n + 1);
        }
        return true;
    } catch (const automation::AutomationError&) {
        return false;
    }
}

// The layout is applied and the title returned for row 1 alone; any other row gets an empty text,
// though the grid is still refreshed.
std::string BaseDetail::tRowData(int32_t row) {
    std::string title;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const TypeFieldSpec& f = fields_[i];
        title += f.caption + "|";
        if (row != 1 || !grid_) continue;
        int col = static_cast<int>(i) + 1;
        grid_->setColAlign(col, isNumberType(f.type) ? 1 : (f.type == 11 ? 2 : 0));
        // Width 0 hides the column through its switch instead of setting a zero width. The column
        // keeps its place, so the cell texts stay in step with the field list.
        if (f.width != 0) grid_->setColWidth(col, f.width);
        else grid_->setColSwitch(col, ColumnHidden, true);
    }
    if (grid_) grid_->forceRefresh();
    return row == 1 ? title : std::string();
}

// The order of the tests matters: types 5, 7 and 11 win over a "%" in the caption, and that wins
// over the special names. An FDeleted field therefore affects the colour only when neither its
// type nor its caption was matched earlier. Every cell ends with "|", as in the title, so the two
// line up.
template <class ValueOf>
std::string BaseDetail::rowText(int32_t row, int32_t& colour, const ValueOf& valueOf) const {
    // With a source set, asking for a row before setFields is an error and not a blank row.
    if (fields_.empty()) automation::raise(automation::err::SubscriptOutOfRange, "QelMCBaseData.BaseDetail");
    std::string text;
    for (const TypeFieldSpec& f : fields_) {
        std::string cell;
        if (f.type == 5) {
            automation::Variant v = valueOf(f.name);
            // FResidualAmt arrives as scrambled text and has to be decrypted before it can be read
            // as a number.
            if (automation::CaseInsensitiveEqual{}(f.name, "FResidualAmt"))
                v = automation::Variant(MemberCardCodec::DecryptAmount(v.textOrEmpty()));
            cell = v.isEmptyOrNull() ? std::string() : vb::Format(automation::Variant(v.toDouble()), "0.00");
        } else if (f.type == 7) {
            automation::Variant v = valueOf(f.name);
            cell = v.isEmptyOrNull() ? std::string() : vb::Format(v, "yyyy-mm-dd");
        } else if (f.type == 11) {
            cell = truthOf(valueOf(f.name)) ? "是" : "否";
        } else if (f.caption.find('%') != std::string::npos) {
            automation::Variant v = valueOf(f.caption);
            // The value is a fraction: 0.5 shows as "50%", and an empty one reads as 0 and shows
            // as "0%".
            cell = vb::Format(automation::Variant(vb::Val(v.textOrEmpty()) * 100)) + "%";
        } else if (automation::CaseInsensitiveEqual{}(f.name, "index")) {
            cell = std::to_string(row - 1);
        } else if (automation::CaseInsensitiveEqual{}(f.name, "Sel")) {
            cell = "是";
        } else if (automation::CaseInsensitiveEqual{}(f.name, "FDeleted")) {
            automation::Variant v = valueOf(f.name);
            bool deleted = !v.isEmptyOrNull() && vb::Val(v.textOrEmpty()) == 1;
            // The colour is written in both cases, so a variable reused from a red row goes back
            // to 0. Only a value reading as 1 gives red; a 2 still shows "是" but in colour 0.
            colour = deleted ? Red : 0;
            cell = truthOf(v) ? "是" : "否";
        } else {
            cell = vb::Trim(valueOf(f.name).textOrEmpty());
        }
        text += cell + "|";
    }
    return text;
}

std::string BaseDetail::dRowData(int32_t row, int32_t& colour) {
    if (!info_) return {};
    // Items count from 1, so grid row 2 reads item 1.
    automation::Variant item = info_->item(row - 1);
    auto record = std::dynamic_pointer_cast<lumo::Dictionary>(item.toObject());
    if (!record) automation::raise(automation::err::ObjectRequired, "QelMCBaseData.BaseDetail");
    return rowText(row, colour, [&](const std::string& key) { return record->item(key); });
}

// The header row and rows past the end give an empty text; with an unknown count of -1, every row
// does. Reading a row moves the recordset's current position, which anyone sharing the recordset
// will notice.
std::string BaseDetail::dRowVipData(int32_t row, int32_t& colour) {
    if (!vipInfo_) return {};
    // Straight to the row's record: a long list is asked for row after row.
    const int32_t position = row - 1;
    if (position < 1 || position > vipInfo_->recordCount()) return {};
    vipInfo_->setAbsolutePosition(position);
    return rowText(row, colour, [&](const std::string& key) { return vipInfo_->value(key); });
}

// The colour goes in and out: empty, null or omitted starts as 0, any other value is kept unless
// rowText changes it, and the result is written back only when the argument was passed.
// dRowVipDataMember follows the same rule.
automation::Variant BaseDetail::dRowDataMember(int32_t row, automation::Variant& colour) {
    int32_t c = colour.isEmptyOrNull() || colour.isMissing() ? 0 : colour.toLong();
    std::string text = dRowData(row, c);
    if (!colour.isMissing()) colour = automation::Variant(c);
    return automation::Variant(text);
}

automation::Variant BaseDetail::dRowVipDataMember(int32_t row, automation::Variant& colour) {
    int32_t c = colour.isEmptyOrNull() || colour.isMissing() ? 0 : colour.toLong();
    std::string text = dRowVipData(row, c);
    if (!colour.isMissing()) colour = automation::Variant(c);
    return automation::Variant(text);
}

}  // namespace QelMCBaseData
