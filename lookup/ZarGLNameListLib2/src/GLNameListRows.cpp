// The rows of the popup: pictures by list type, the list-showing step and
// the rows read on request.
#include "ZarGLNameListLib2/GLNameList.h"

#include "GLNameListShared/Pictures.h"
#include "GLNameListShared/PopupList.h"
#include "GLNameListShared/RecordsetCopy.h"
#include "Queries.h"
#include "lumo/Dictionary.h"

namespace ZarGLNameListLib2 {

using automation::Variant;

namespace {

// Fills the popup one row at a time: showOnRequest gives it the row count, and onDataRequest reads
// a record of currentList_ when a row is asked for. A query must therefore set currentList_ before
// showOnRequest, and a row number is a position in that recordset as it is then filtered.
// prepareListType loads the pictures, which a row looks up by its number, with picDefault_ for the
// rest.
lumo::Dictionary& dictionary(automation::ObjectPtr& holder) {
    if (!holder) holder = lumo::Dictionary::create();
    return static_cast<lumo::Dictionary&>(*holder);
}

// The list types whose rows the control fills when the popup reads them.
constexpr int32_t kOnRequest[] = {nlItem,      nlAccount,    nlMyBranchItem, nlSubMes, nlTavBase,
                                  nlItemPrice, nlMemberCard, nlRetailData,   nlMyUnit, nlCustomCls};

}  // namespace

Variant GLNameList::picture(const std::string& number) const {
    if (!pictures_) return Variant::nothing();
    const Variant* p = static_cast<const lumo::Dictionary&>(*pictures_).find(number);
    return p ? *p : Variant::nothing();
}

void GLNameList::setPicture(const std::string& number, const Variant& picture) {
    auto& map = dictionary(pictures_);
    // Anything but an object removes the entry, so the number falls back to picDefault_ when its
    // row is filled.
    if (picture.isNothing() || !picture.isObject()) map.remove(number);
    else map.setItem(number, picture);
}

// Runs on each attach and each change of type and starts with an empty dictionary, so pictures a
// form sets must come after that.
void GLNameList::prepareListType() {
    picDefault_ = Variant::nothing();
    pictures_ = lumo::Dictionary::create();
    if (nameListType_ != nlAccount) {
        picDefault_ = glnamelist::picture(nameListType_ == nlCurrency ? "Cash" : "Item");
        return;
    }
    picDefault_ = glnamelist::picture("Detail");
    // Copied once per control and reused later; the loop below moves the copy's cursor, not that
    // of the host's account set.
    if (!accountSnapshot_) {
        auto accounts = glData().get("AccountSet");
        accountSnapshot_ = glnamelist::copyRecordset(automation::objectOf(accounts).get("Recordset").toObject());
    }
    auto rs = asRecordset(accountSnapshot_);
    if (recordCount(rs) == 0) return;
    auto& map = dictionary(pictures_);
    Variant bank = glnamelist::picture("Bank"), cash = glnamelist::picture("Cash");
    auto flag = [&](const char* field) {
        Variant v = rs->value(field);
        return !v.isEmptyOrNull() && v.toBool();
    };
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        // An account flagged as both bank and cash gets the bank picture.
        if (flag("FIsBank")) map.setItem(rs->value("FNumber").toString(), bank);
        else if (flag("FIsCash")) map.setItem(rs->value("FNumber").toString(), cash);
    }
}

bool GLNameList::isRowRequestType() const {
    for (int32_t t : kOnRequest)
        if (t == nameListType_) return true;
    return false;
}

void GLNameList::showOnRequest(int32_t cols, int32_t boundCol, int32_t rowCount, Call call, bool notLocate) {
    myNameList_->setUp({cols, boundCol, -1, rowCount});
    dataRequests_->follow(*myNameList_, [this](int32_t row) { onDataRequest(row); });
    if (notLocate) myNameList_->setNotLocate(true);
    if (call == Call::Show) myNameList_->show();
    else myNameList_->showLocation();
}

// Errors go back to the popup's Data, and through it to whoever read the row.
void GLNameList::onDataRequest(int32_t row) {
    auto rs = asRecordset(currentList_);
    // Rows count from 1, as AbsolutePosition does. Row 0, a row past the end and an empty or
    // missing recordset leave the popup's cells as they are.
    if (!rs || (rs->eof() && rs->bof()) || row < 1 || row > rs->recordCount()) return;
    rs->setAbsolutePosition(row);
    if (!isRowRequestType()) return;
    auto& popup = *myNameList_;
    const std::string number = fieldText(*rs, "FNumber");
    const bool account = nameListType_ == nlAccount;
    // A list without an id of its own (POS terminals) shows its number as the id.
    popup.setText(row, 0, account ? number : fieldText(*rs, "FItemID", number));
    popup.setText(row, 1, number);
    std::string name;
    if (account) {
        name = glData().call("GetAccountFullName", rs->value("FAccountID")).toString();
    } else {
        name = fieldText(*rs, "FName");
        // A price such as ".5" is shown as "0.5".
        if (nameListType_ == nlItemPrice && name.starts_with(".")) name = "0" + name;
    }
    popup.setText(row, 2, name);
    // Column 0 holds the id and is not counted in Cols: 2 gives number and name, 4 adds FModel and
    // FCustom1.
    if (nameListType_ == nlItem && lookUpClassId_ == 4 && popup.data()->get("Cols").toLong() == 4) {
        popup.setText(row, 3, fieldText(*rs, "FModel"));
        popup.setText(row, 4, fieldText(*rs, "FCustom1"));
    }
    Variant p = picture(number);
    popup.setPicture(row, p.isNothing() ? picDefault_ : p);
}

}  // namespace ZarGLNameListLib2
