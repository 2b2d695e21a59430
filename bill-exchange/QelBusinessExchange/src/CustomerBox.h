#pragma once
// The customer box of the two bill-generation forms: txtCust shows the
// customer's name and holds its id in its tag, cmdCust holds its number in
// its tag and opens the customer lookup (F7 in the box does the same).
// Typing never changes the customer; Delete or Backspace clears it, and so
// does a box left blank.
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
    const std::string& tagText() const;
    // The box, to put the focus in.
    ui::TextBox& box() const { return text_; }

private:
    void clear();
    void lookup();
    ui::TextBox& text_;
    ui::CommandButton& button_;
};

}  // namespace QelBusinessExchange
