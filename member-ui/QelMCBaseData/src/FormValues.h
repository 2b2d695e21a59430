#pragma once
// Small readings and constants the member-card windows share.
#include <cstdint>
#include <string>

#include "QelMCardManage/DataBaseUtility.h"
#include "ZarVBF/Language.h"
#include "automation/Variant.h"
#include "ui/Dialogs.h"
#include "vb/Numbers.h"

namespace QelMCBaseData {

// The grids' colour of a refused or warned row.
inline constexpr int32_t Red = 255;
// The column switch that hides a grid column.
inline constexpr int ColumnHidden = 16;
// What the card editor shows for a card without a birthday.
inline constexpr const char* NoBirthDate = "1900-01-01";
// The rights the lists' commands ask for.
inline constexpr int32_t RightNew = 2, RightEdit = 4, RightDelete = 8;

// The number a cell or field reads as (0 when it reads as none).
inline double numberOf(const automation::Variant& v) { return vb::Val(v.textOrEmpty()); }

// Display columns of a text (a Chinese character takes two): the status
// lists pad names to one width before the "|" and the code.
inline int columnsOf(const std::string& text) {
    int n = 0;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        n += len == 1 ? 1 : 2;
        i += static_cast<size_t>(len);
    }
    return n;
}

// The id of the user logged in, 0 before a login: what a saved record's
// fuserid names, whole (the users table counts them in 32 bits).
inline int32_t loginUserId() { return QelMCardManage::GetLoginUserID(); }

// A rule the type editor refuses, shown as information.
inline void ruleMessage(const std::string& message) { ui::MsgBox(message, ui::vbInformation, "信息提示"); }
// A save that leaves its window open says it stood.
inline void tellSaved() { ui::MsgBox(ZarVBF::translate("已保存"), ui::vbInformation, "信息提示"); }

}  // namespace QelMCBaseData
