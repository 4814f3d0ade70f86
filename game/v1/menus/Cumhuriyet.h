#pragma once
// The national-holiday greeting of the Turkish menu: a text, a portrait and a
// flag, shown every frame by its own language value ("selectedLanguageCumhuriyet"):
// 1 shown, 2 hidden, 0 shown only with a Turkish system language, any other
// value left as it is. There is no date test.

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon::ui {
class Image;
class Text;
}  // namespace cordon::ui

namespace cordon::game {

class Cumhuriyet : public Component {
    CORDON_COMPONENT(Cumhuriyet)
public:
    Handle<ui::Text> kutluOlsun;
    Handle<ui::Image> portraitImage;
    Handle<ui::Image> bayrak;
    int languageValueCumhuriyet = 0;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void changeLanguageCumhuriyetApplyButton_OnClick(int languageIndexCumhuriyet);
    void selectedLanguageCumhuriyetDropdownValueStoreSet();

private:
    void ShowGreeting(bool on);
};

}  // namespace cordon::game
