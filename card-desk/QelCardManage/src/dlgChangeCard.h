#pragma once
// The change-card dialog of the card desk: the number of an unissued card of
// the same type that is to replace the current one. It checks the new card,
// shows its type's name and hands the number back after a confirmation; it
// writes nothing (the change itself checks the cards again as it runs).
//
// The caller sets MCNum (the current card) and MCTypeID, shows the dialog
// modally and reads OK and, when it is True, MCNum, MCTypeID and MCTypeName.
#include <cstdint>
#include <string>

#include "automation/Variant.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/InputTool.h"
#include "ui/Label.h"

namespace QelCardManage {

class dlgChangeCard : public ui::Form {
public:
    dlgChangeCard();

    std::string MCNum;
    automation::Variant MCTypeID;
    std::string MCTypeName;
    bool OK = false;
    int32_t MCSaving = 0;

    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::InputTool& itNewNumber = add<ui::InputTool>("InputTool", 0);
    ui::InputTool& itNewType = add<ui::InputTool>("InputTool", 1);
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");

private:
    void numberChanged();
    void fillTypeName();
    void accept();
    bool refuse(const std::string& text);
};

}  // namespace QelCardManage
