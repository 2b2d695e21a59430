#pragma once
// The member-card plug-in of VIPMaintain (base data 50): T_Pos_VipRecord.
// The card record is a dictionary of the 33 stored keys (FCardId ...
// Fbranchid), the control keys FCardId_old (update) and fill_amt (the
// opening stored value of a new card, a plain number), and FAccNum doubling
// as the opening points of a new card.
//
// A new card with an opening value gets its top-up row ("初始金额") and one
// with opening points its points row ("初始积分") and branch totals; the
// stored balance it is created with must be the opening value (the caller
// scrambles it), so that the card and its journal agree. An update never
// writes the balance or the points: they change only through the card
// operations, which journal them. At a branch sharing cards, head office
// keeps the member's data: an update queues the columns of it the clerk
// changed for head office (HeadOfficeQueue.h), in the update's transaction.
#include <memory>
#include <string>
#include <vector>

#include "QelMMCBaseData/IBaseDataInfo.h"

namespace QelMMCBaseData {

class MCInfo : public IBaseDataInfo {
public:
    MCInfo();
    const automation::ClassInfo& classInfo() const override;

    bool afterModify(const std::shared_ptr<lumo::Dictionary>& properties, int32_t eType,
                     const std::shared_ptr<host::IDataSource>& dataSource) override;
    bool constructDataField(QelMCardManage::CommandBuilder& cb) override;
    // 0: cards not disabled, with names, balance (FResidualAmt1) and opening
    // top-up; 1: all cards; 2: the short list of all cards; "" otherwise.
    std::string getQuerySQL(int32_t queryType) override;
    bool getAttrInfo(lumo::Dictionary& record, const std::shared_ptr<host::IDataSource>& dataSource) override;
    std::vector<std::string> columnsKeptOnUpdate() const override { return {"FResidualAmt", "FAccNum"}; }

private:
    void queueForHeadOffice(const lumo::Dictionary& record, const std::shared_ptr<host::IDataSource>& dataSource);
    void checkOpeningBalance(const lumo::Dictionary& record);
    // The opening journal rows, carrying the operation's identifier.
    void writeInitialAmount(const std::shared_ptr<host::IDataSource>& dataSource, const lumo::Dictionary& record,
                            const std::string& operationId);
    void writeInitialPoints(const std::shared_ptr<host::IDataSource>& dataSource, const lumo::Dictionary& record,
                            const std::string& operationId);
};

}  // namespace QelMMCBaseData
