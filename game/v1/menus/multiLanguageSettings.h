#pragma once
// Version 1's two-language swap: every text loaded when the component starts
// (inactive ones too) is matched, whole and case-sensitive, against a table of
// Turkish/English pairs and replaced by the other side. Pairs apply one after
// another, so a text turned into a later pair's source is turned again.
// Language values, also for "selectedLanguage": 0 the system language
// (Turkish when it is Turkish, else English), 1 Turkish, 2 English; any other
// value swaps nothing. Texts made after the start are not swapped.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon::ui {
class Text;
}

namespace cordon::game {

class multiLanguageSettings : public Component {
    CORDON_COMPONENT(multiLanguageSettings)
public:
    struct translator {
        std::string _Turkish;
        std::string _English;
        translator() = default;
        translator(std::string turkish, std::string english)
            : _Turkish(std::move(turkish)), _English(std::move(english)) {}
        void Describe(FieldVisitor& v) {
            v.Field("_Turkish", _Turkish);
            v.Field("_English", _English);
        }
    };

    std::vector<translator> translations;
    std::vector<Handle<ui::Text>> all_Texts;
    int languageValue = 0;

    void Describe(FieldVisitor& v) override;
    void Start() override;

    void changeLanguageApplyButton_OnClick(int languageIndex);
    void translate();
    void languageSelectionDropdownValueStoreGet();
    void languageSelectionDropdownValueStoreSet();
};

}  // namespace cordon::game
