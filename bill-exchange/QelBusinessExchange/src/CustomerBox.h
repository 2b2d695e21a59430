#pragma once
// The customer box of the two bill-generation forms: txtCust shows the
// customer's name and holds its id in its tag, cmdCust holds its number in
// its tag and opens the customer lookup (F7 in the box does the same).
// A text typed and left is taken as the customer whose number or name it is;
// a text that names none, a name several customers share, and a customer
// deleted or disabled since it was chosen (found again by its id, never by
// the name shown) leave no customer chosen, which the run refuses (saying
// why, refusal()), so that the bills never go to a customer the box does not
// show. Delete or Backspace clears it, and so does a box left blank.
#include <string>

namespace ui {
class TextBox;
class CommandButton;
}  // namespace ui

namespace QelBusinessExchange {

class CustomerBox {
public:
    CustomerBox(ui::TextBox& text, ui::CommandButton& button);

    // The remembered customer id ("0" or empty: the retail customer 零售客户, when there is one).
    void load(const std::string& storedId);
    // 0 when no customer is chosen.
    int32_t customerId() const;
    bool chosen() const;
    // Why the text typed took no customer, where it is more than that it names
    // none: a name several share, a customer gone ("" otherwise).
    const std::string& refusal() const { return refusal_; }
    // Takes the customer the text names (see above): the box then shows its name.
    void takeTyped();
    const std::string& tagText() const;
    // The box, to put the focus in.
    ui::TextBox& box() const { return text_; }

private:
    void clear();
    void lookup();
    void show(const std::string& id, const std::string& number, const std::string& name);
    ui::TextBox& text_;
    ui::CommandButton& button_;
    // The name shown for the customer chosen: a text that differs was typed.
    std::string shownName_;
    std::string refusal_;
};

}  // namespace QelBusinessExchange
