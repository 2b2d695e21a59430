#pragma once
// The retail configuration window: the account set's point-of-sale
// settings (category 'POS') in a grid, one row each, the value editable.
// OK saves the changed values through the configuration store as one
// batch and closes; closing over changed values asks whether to save them.
// A save that fails is told by its cause and the window stays with what was
// typed, so that OK can try again. A save over a value that another clerk
// changed since the window read it is refused and told
// ("记录已被其他用户修改，请重新读取！"); the window keeps what was typed.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "automation/Object.h"
#include "lumo/Dictionary.h"
#include "ui/CommandButton.h"
#include "ui/Form.h"
#include "ui/SpreadGrid.h"

namespace hostui {

class frmRetailConfig : public ui::Form {
public:
    static constexpr int ColKey = 1;
    static constexpr int ColValue = 2;
    static constexpr int ColDescription = 3;

    // store: the configuration store ("QelMRetailConfig.RetailConfigMaintain").
    explicit frmRetailConfig(automation::ObjectPtr store);

    ui::SpreadGrid& grdConfig = add<ui::SpreadGrid>("grdConfig");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");

    // The update batch of the values changed since the window loaded (empty
    // when none changed); every value and key written as a quoted literal.
    std::string changedBatch() const;

private:
    void loadSettings();
    // Saves the changed values; false (told) when the save failed.
    bool save();
    void accept();
    // The grid rows (from 0) whose value differs from the one loaded.
    std::vector<size_t> changedRows() const;
    // The values those rows were loaded with, by key: what the store checks
    // is still stored before it saves.
    std::shared_ptr<lumo::Dictionary> changedAsRead() const;

    automation::ObjectPtr store_;
    std::vector<std::pair<std::string, std::string>> loaded_;  // key and value, by grid row
};

}  // namespace hostui
