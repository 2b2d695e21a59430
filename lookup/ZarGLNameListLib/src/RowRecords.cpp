// The rows of the older list: pictures by type, and the row records of the
// accounts, items and sub-messages that the popup reads on request.
#include "GLNameListShared/DataRequests.h"
#include "GLNameListShared/Pictures.h"
#include "GLNameListShared/PopupList.h"
#include "GLNameListShared/RecordsetCopy.h"
#include "Queries.h"
#include "ZarGLNameListLib/GLNameList.h"
#include "automation/Error.h"
#include "lumo/Dictionary.h"

namespace ZarGLNameListLib {

using automation::Variant;

namespace {

// Supplies what the popup shows in a row. prepareListType chooses the default picture and, at the
// first account list, maps account numbers to bank and cash pictures. showOnRequest gives the
// popup a row count and keeps the filtered recordset; the popup then asks row by row, and
// onDataRequest moves the cursor, fetches or builds the cached record and fills the columns. The
// picture property raises the error below as long as there is no map.
[[noreturn]] void raiseNoPictures() {
    automation::raise(automation::err::ObjectNotSet, "GLNameList", "Object variable or With block variable not set");
}

}  // namespace

Variant GLNameList::picture(const std::string& number) const {
    if (!pictureMap_) raiseNoPictures();
    const Variant* p = pictureMap_->find(number);
    return p ? *p : Variant::nothing();
}

// Nothing, or a value that is no object, removes the entry. Account rows already built keep the
// picture stored in their record.
void GLNameList::setPicture(const std::string& number, const Variant& picture) {
    if (!pictureMap_) raiseNoPictures();
    if (picture.isNothing() || !picture.isObject()) pictureMap_->remove(number);
    else pictureMap_->setItem(number, picture);
}

void GLNameList::prepareListType() {
    // Cleared first, so a type without a case below ends with no picture.
    picDefault = Variant::nothing();
    // Only the first account list builds the map. Later ones take the switch below, so pictures
    // put in by setPicture survive a change of type.
    if (!pictureMap_ && nameListType_ == nlAccount) {
        pictureMap_ = lumo::Dictionary::create();
        picDefault = glnamelist::picture("Detail");
        if (!accountCache_) {
            auto set = glData().get("AccountSet");
            accountCache_ =
                asRecordset(glnamelist::copyRecordset(automation::objectOf(set).get("Recordset").toObject()));
        }
        if (!accountCache_) raiseNoPictures();  // no account set to mark
        if (accountCache_->recordCount() > 0) {
            Variant bank = glnamelist::picture("Bank"), cash = glnamelist::picture("Cash");
            auto flag = [&](const char* field) {
                // An empty or null field counts as not set; toBool is reached only with a real
                // value.
                Variant v = accountCache_->value(field);
                return !v.isEmptyOrNull() && v.toBool();
            };
            for (accountCache_->moveFirst(); !accountCache_->eof(); accountCache_->moveNext()) {
                // Bank wins when both flags are set. Accounts with neither stay out of the map and
                // get picDefault in rowRecord.
                if (flag("FIsBank")) pictureMap_->setItem(accountCache_->value("FNumber").toString(), bank);
                else if (flag("FIsCash")) pictureMap_->setItem(accountCache_->value("FNumber").toString(), cash);
            }
            // The loop ends past the last row; this puts the cursor back on a record.
            accountCache_->moveFirst();
        }
        return;
    }
    switch (nameListType_) {
        case nlAccount: picDefault = glnamelist::picture("Detail"); break;
        case nlCurrency: picDefault = glnamelist::picture("Cash"); break;
        case nlItemClass:
        case nlItem:
        case nlUnitGroup:
        case nlUnit:
        case nlVchExp:
        case nlAsset:
        case nlSettleType: picDefault = glnamelist::picture("Item"); break;
        default: break;  // sub-messages and other types: no picture
    }
}

// The part of a number below the current parent ("1002.01" under "1002" is
// "01"); the whole number without a parent, or for a number that is not
// below it.
std::string GLNameList::shortNumber(const std::string& number) const {
    if (!parentRecord_) return number;
    // The point belongs to the prefix: "1002.01" loses the five characters "1002." and gives "01",
    // while "100201" does not match and stays whole.
    std::string parent = parentRecord_->get("Number").toString() + ".";
    return number.size() > parent.size() && number.compare(0, parent.size(), parent) == 0 ? number.substr(parent.size())
                                                                                          : number;
}

// Reads the row the cursor stands on, so onDataRequest positions it first. The pointer returned
// leads into a std::map and stays valid when more rows are added.
const GLNameList::RowRecord* GLNameList::rowRecord() {
    std::map<std::string, RowRecord>* store = nullptr;
    std::string key;
    const auto& rs = *currentRows_;
    switch (nameListType_) {
        case nlAccount:
            store = &accountRows_;
            key = fieldText(rs, "FAccountID");
            break;
        case nlItem:
        case nlSubMes:
            store = nameListType_ == nlItem ? &itemRows_ : &subMesRows_;
            key = std::to_string(itemClassID) + "~~" + fieldText(rs, "FItemID");
            break;
        default: return nullptr;
    }
    if (auto it = store->find(key); it != store->end()) return &it->second;
    RowRecord r;
    r.number = fieldText(rs, "FNumber");
    Variant detail = rs.value("FDetail");
    r.detail = !detail.isEmptyOrNull() && detail.toBool();
    // The mark goes on the shown text only: a sub-message "01" with entries below it appears as
    // "01 +", while number stays "01" for shortNumber.
    r.shown = nameListType_ == nlSubMes && !r.detail ? r.number + " +" : r.number;
    if (nameListType_ == nlAccount) {
        r.name = glData().call("GetAccountFullName", rs.value("FAccountID")).toString();
        const Variant* p = pictureMap_ ? pictureMap_->find(r.number) : nullptr;
        r.picture = p ? *p : picDefault;
    } else {
        r.name = fieldText(rs, "FName");
    }
    return &store->emplace(key, std::move(r)).first->second;
}

void GLNameList::onDataRequest(int32_t row) {
    // Rows count from 1, like the absolute position, so the row equal to the count is still valid.
    if (!currentRows_ || row > currentRows_->recordCount()) return;
    currentRows_->setAbsolutePosition(row);
    const RowRecord* r = rowRecord();
    if (!r) return;
    auto& popup = *myNameList_;
    // Worked out at each request and not cached, because the same record can appear under
    // different parents.
    popup.setText(row, 0, shortNumber(r->number));
    popup.setText(row, 1, r->shown);
    popup.setText(row, 2, r->name);
    popup.setPicture(row, nameListType_ == nlAccount ? r->picture : picDefault);
}

// The rows of `rows` under its filter, read when the popup asks for them.
void GLNameList::showOnRequest(const std::shared_ptr<ado::Recordset>& rows, int32_t boundCol, bool byLocation) {
    auto& popup = *myNameList_;
    rows->moveFirst();
    // The count is taken under the caller's filter, which must therefore be set before and stay
    // while the popup reads rows.
    popup.setUp({2, boundCol, -1, rows->recordCount()});
    // Must be set before follow and show, since a request reads its row from here. The shared
    // pointer also keeps the recordset alive.
    currentRows_ = rows;
    dataRequests_->follow(popup, [this](int32_t row) { onDataRequest(row); });
    if (byLocation) popup.showLocation();
    else popup.show();
}

}  // namespace ZarGLNameListLib
