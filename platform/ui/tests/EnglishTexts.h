#pragma once
// The runtime's English texts (resources/ui.en.txt: a Chinese key, a tab,
// the English), for tests that show the runtime speaking English.
#include <fstream>
#include <map>
#include <string>

#include "ui/Texts.h"

namespace uitest {

inline std::map<std::string, std::string, std::less<>> englishTexts() {
    std::map<std::string, std::string, std::less<>> texts;
    std::ifstream in(UI_RESOURCE_DIR "/ui.en.txt");
    for (std::string line; std::getline(in, line);)
        if (size_t tab = line.find('\t'); tab != std::string::npos && line[0] != '#')
            texts.emplace(line.substr(0, tab), line.substr(tab + 1));
    return texts;
}

// The runtime speaks English while it lives, as a program installs its translation.
class SpeakingEnglish {
public:
    SpeakingEnglish() {
        ui::setTextTranslator([english = englishTexts()](std::string_view text) {
            auto it = english.find(text);
            return it == english.end() ? std::string(text) : it->second;
        });
    }
    ~SpeakingEnglish() { ui::setTextTranslator(nullptr); }
    SpeakingEnglish(const SpeakingEnglish&) = delete;
    SpeakingEnglish& operator=(const SpeakingEnglish&) = delete;
};

}  // namespace uitest
