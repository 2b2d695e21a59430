#pragma once
// The member-record approval window: the member-record edits made at the
// point of sale that wait for approval, each shown against the member's
// current record (what the edit would change in red), and the approval of
// exactly the edits the user marks.
#include <memory>
#include <string>

#include "ui/CheckBox.h"
#include "ui/CommandButton.h"
#include "ui/ControlArray.h"
#include "ui/Form.h"
#include "ui/Frame.h"
#include "ui/InputTool.h"
#include "ui/SpreadGrid.h"

namespace lumo {
class Dictionary;
class Vector;
}  // namespace lumo

namespace QelCardManage {

class frmMCCheck : public ui::Form {
public:
    frmMCCheck();

    // The query's condition from the condition boxes (" and ..." pieces).
    std::string conditionText() const;

    ui::SpreadGrid& fpCardList = add<ui::SpreadGrid>("fpCardList");
    ui::Frame& frmAttr = add<ui::Frame>("frmAttr");
    ui::CheckBox& chkSel = add<ui::CheckBox>("chkSel");
    ui::CommandButton& cmdQuery = add<ui::CommandButton>("cmdQuery");
    ui::CommandButton& cmdCheck = add<ui::CommandButton>("cmdCheck");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    ui::ControlArray<ui::InputTool> iptCon = array<ui::InputTool>("iptCon");
    ui::ControlArray<ui::InputTool> iptMember = array<ui::InputTool>("iptMember");

private:
    void initApprovalForm();
    void queryPending(const std::string& condition);
    bool hasMarkedRow() const;
    void markAll(bool marked);
    void rowClicked(int col, int row);
    void approve();
    std::shared_ptr<lumo::Dictionary> pendingOfRow(int row) const;
    std::shared_ptr<lumo::Dictionary> currentOfCard(const std::string& cardId) const;

    std::shared_ptr<lumo::Vector> m_vecPending;
    std::shared_ptr<lumo::Vector> m_vecCurrent;
};

}  // namespace QelCardManage
