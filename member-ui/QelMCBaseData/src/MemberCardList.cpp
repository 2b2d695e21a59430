/*
 * Builds the filter texts for a loaded member-card list and words the outcome of disabling or
 * enabling cards. The condition made for a tree node is the starting point that the quick query
 * and the birthday query narrow further; an empty one stands for the root and drops out of the
 * result. Typed values pass through the sqltext quoting functions before they enter a condition.
 * The outcome text rests on a fresh read through the tier, not on what the caller believes it
 * changed.
 */
#include "MemberCardList.h"

#include <set>

#include "ado/Recordset.h"
#include "host/ProxyGlobal.h"
#include "sqltext/SqlText.h"
#include "vb/Numbers.h"
#include "vb/Strings.h"

namespace QelMCBaseData {

const std::vector<TypeFieldSpec>& memberCardFields() {
    // Each entry gives name, caption, width and type, in that order. The names cur_num and
    // FResidualAmt occur twice, first with width 800 and later with width 0, so a name alone does
    // not identify a column here.
    static const std::vector<TypeFieldSpec> fields = {
        {"index", "序号", 400, 3},
        {"FCardId", "卡号", 1000, 200},
        {"FCardFlowno", "卡面卡号", 1000, 200},
        {"FVipName", "姓名", 800, 200},
        {"FCardType", "卡类别编码", 1100, 200},
        {"FCardTypeName", "卡类别名称", 1100, 200},
        {"FVipStartDate", "起始日期", 1000, 7},
        {"FVipEndDate", "结束日期", 1000, 7},
        {"FCardStatus_name", "状态", 800, 200},
        {"cur_num", "当前积分", 800, 5},
        {"FResidualAmt", "当前金额", 800, 5},
        {"FUseNum", "限用次数", 800, 3},
        {"FVipTax", "会费", 800, 5},
        {"FOperDate", "入会日期", 1000, 7},
        {"FVipSex", "性别", 0, 200},
        {"birthday", "出生日期", 0, 7},
        {"marriage", "婚姻状况", 0, 200},
        {"mobile", "手机", 0, 200},
        {"FVipTel", "固定电话", 0, 200},
        {"company", "工作单位", 0, 200},
        {"FSalaryName", "收入范围", 0, 200},
        {"FVipEmail", "E-Mail", 0, 200},
        {"FSocialId", "证件号", 0, 200},
        {"FEducation", "文化程度", 0, 200},
        {"FVipAdd", "联系地址", 0, 200},
        {"FVipZip", "邮政编码", 0, 200},
        {"favor", "爱好", 0, 200},
        {"memo", "备注", 0, 200},
        {"FConsumVipCount", "消费次数", 0, 3},
        {"FSaleDate", "最近消费时间", 0, 7},
        {"FConsumVipAmt", "消费总额", 0, 5},
        {"FAccNum", "累计积分", 0, 5},
        {"FDecNum", "已用积分", 0, 5},
        {"cur_num", "当前积分", 0, 5},
        {"FResidualAmt", "当前金额", 0, 5},
        {"FConsumAmt", "储值消费额", 0, 5},
        {"FVipSavAmt", "积分转储值额", 0, 5},
        {"FDeleted", "是否禁用", 0, 200},
        {"FbranchName", "发卡店", 2000, 200},
    };
    return fields;
}

std::string nodeCondition(bool root, bool byType, const std::string& tag) {
    if (root) return {};
    return std::string(byType ? "FCardType =" : "FCardStatus =") + sqltext::filterString(tag);
}

std::string quickQueryCondition(const std::string& node, const std::string& q, bool fuzzy) {
    if (q.empty()) return node;
    // The typed text matches itself only, also its * % and [.
    const std::string like = sqltext::filterString("%" + sqltext::filterLikeLiteral(q) + "%");
    const std::string is = sqltext::filterString(q);
    if (node.empty()) {
        if (fuzzy) return "(FCardId like " + like + " or FCardFlowno like " + like + " or Mobile like " + like + " )";
        return "(FCardId = " + is + " or FCardFlowno = " + is + " or Mobile = " + is + ")";
    }
    // The node's condition is repeated in each of the three branches. If it stood only in the
    // first, a card of another type or status would still match by its face number or mobile.
    if (fuzzy)
        return "( " + node + " and  FCardId like " + like + ")  or  (" + node + "  and  FCardFlowno like " + like +
               ") or  (" + node + "  and  Mobile like " + like + ")";
    return "( " + node + " and  FCardId = " + is + ")  or  (" + node + " and  FCardFlowno = " + is + ") or  (" + node +
           " and  Mobile= " + is + ")";
}

std::string birthdayCondition(const std::string& node, const std::string& from, const std::string& to) {
    // Days of the year as MM-DD: a range that begins after it ends runs over
    // the new year (12-20 to 01-10), never none at all.
    const std::string joiner = from > to ? " or " : " and ";
    // Cards with the birthday 1900-01-01 are left out; otherwise they would turn up in each range
    // that covers 01-01. The bounds compare as text, which follows the calendar only while month
    // and day both have two digits. For 12-20 to 01-10 the joiner is "or", so 01-05 passes by the
    // second comparison alone.
    std::string range = "birthday<>'1900-01-01 00:00:00.000' and ( BirthMD>= " + sqltext::filterString(from) + joiner +
                        "BirthMD<=" + sqltext::filterString(to) + ")";
    return node.empty() ? range : node + "and " + range;
}

automation::ObjectPtr memberCardTier() {
    auto tier = host::ProxyGlobal::instance()->createInstance("QelMMCBaseData.VIPMaintain");
    tier->let("BaseNumber", automation::Variant("50"));
    return tier;
}

// Reads the cards again and sorts them into two sets: those still stored, and those whose flag is
// now as asked. A card missing from the second set was set back if it is in the first, and deleted
// if it is in neither. The list must hold at least one card, or the condition would end in an
// empty "in ()".
std::string disabledFlagOutcome(automation::Object& tier, const std::vector<std::string>& cards, bool disabled) {
    std::string list;
    for (const auto& card : cards) list += (list.empty() ? "" : ",") + sqltext::SqlString(card);
    // Every card, disabled or not.
    automation::Variant rows = tier.call("GetList", "FCardId in (" + list + ")", "", false, 1);
    auto stored = rows.isObject() ? std::dynamic_pointer_cast<ado::Recordset>(rows.toObject()) : nullptr;
    std::set<std::string> done, there;
    for (; stored && !stored->eof(); stored->moveNext()) {
        // Stored numbers are trimmed here and the caller's are trimmed at each lookup below, so
        // padding on either side does not make a card look deleted.
        const std::string card = vb::Trim(stored->value("FCardId").textOrEmpty());
        there.insert(card);
        // Any nonzero FDeleted counts as disabled, and an empty one as enabled.
        if ((vb::Val(stored->value("FDeleted").textOrEmpty()) != 0) == disabled) done.insert(card);
    }
    const std::string did = disabled ? "禁用" : "反禁用", undone = disabled ? "反禁用" : "禁用";
    std::string others;
    for (const auto& card : cards) {
        if (done.count(vb::Trim(card))) continue;
        others += "\n会员卡【" + card + "】" +
                  (there.count(vb::Trim(card)) ? "已被其他用户" + undone : "已被其他用户删除") + "。";
    }
    // Each entry in others begins with a line break, which substr(1) takes off when the entry is
    // the whole message.
    if (cards.size() == 1) return others.empty() ? "会员卡【" + cards.front() + "】已" + did + "。" : others.substr(1);
    const std::string told = "已" + did + " " + std::to_string(done.size()) + " 张会员卡";
    if (others.empty()) return told + "。";
    // With five different cards of which three are done, this reports two as not done. The count
    // relies on no card being listed twice, since done is a set.
    return told + "，" + std::to_string(cards.size() - done.size()) + " 张没有" + did + "：" + others;
}

}  // namespace QelMCBaseData
