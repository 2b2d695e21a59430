/*
 * Lets a host drive the item form late-bound, through one shared state that frmItem also reads and
 * writes. Creating the object clears the results, so the host sets its properties afterwards,
 * calls ShowForm and reads the results before releasing the object.
 */
#include "QelRetailItem/Application.h"

#include "frmItem.h"

namespace QelRetailItem {

ItemFormState& itemFormState() {
    static ItemFormState state;
    return state;
}

Application::Application() {
    ItemFormState& st = itemFormState();
    st.ok = false;
    st.dataChanged = false;
    st.vctData = nullptr;
}

Application::~Application() {
    ItemFormState& st = itemFormState();
    st.vctData = nullptr;
    st.formIcon = nullptr;
}

const automation::ClassInfo& Application::classInfo() const {
    static const automation::ClassInfo info = automation::ClassInfo::build<Application>("Application", [](auto& c) {
        c.method("ShowForm", &Application::showForm);
        c.property("ItemNumber", &Application::itemNumber, &Application::setItemNumber);
        c.property("ItemName", &Application::itemName, &Application::setItemName);
        c.property("ItemModel", &Application::itemModel, &Application::setItemModel);
        c.property("ItemID", &Application::itemID, &Application::setItemID);
        c.property("UnitGroupID", &Application::unitGroupID, &Application::setUnitGroupID);
        c.property("OK", &Application::ok, &Application::setOK);
        c.property("DataChanged", &Application::dataChanged, &Application::setDataChanged);
        c.objectProperty("vctData", &Application::vctData, &Application::setVctData);
        c.objectProperty("FormICON", &Application::formIcon, &Application::setFormIcon);
    });
    return info;
}

void Application::showForm() {
    auto form = std::make_shared<frmItem>();
    form->show(ui::vbModal);
    // Accepting only hides the form, so it is still loaded here and has to be unloaded. Cancelling
    // has already unloaded it.
    if (form->isLoaded()) form->unload();
}

}  // namespace QelRetailItem
