#pragma once
// The rich text box: a text box whose selection has a colour and font
// settings, and whose TextRTF gives the text in RTF (plain RTF written and
// read back; formatting inside RTF that is set is dropped).
#include "ui/TextBox.h"

namespace ui {

class RichTextBox : public TextBox {
public:
    RichTextBox();
    const automation::ClassInfo& classInfo() const override;

    std::string textRtf() const;
    void setTextRtf(const std::string& rtf);
    int32_t selColor = 0;
    bool selBold = false;
    bool selItalic = false;
    double selFontSize = 9;
    std::string selFontName = "宋体";
};

}  // namespace ui
