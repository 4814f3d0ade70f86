#pragma once
// The level map: one button per level (numbered from 1), a requirement panel
// for the level picked last, buying a level with money once the level
// before it is completed, and starting a playable level. Level 1 is always
// open. The wallet is read once, when the map is made, and lowered by each
// purchase; the level flags are read from the store on every refresh.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Reflect.h"

namespace cordon {
class AudioSource;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace cordon

namespace cordon::game {

class LevelSelectionManager : public Component {
    CORDON_COMPONENT(LevelSelectionManager)
public:
    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    void OpenLevelPanel(int levelNumber);
    void LevelBuyButtonClick();
    void PlaySelectedLevel(const std::string& sceneName);

    static std::string FormatMoney(int value);
    void UpdateCurrentMoneyText();
    void UpdateLevelIcons();

    int CurrentMoney() const { return _currentMoney; }
    int SelectedLevelNumber() const { return _selectedLevelNumber; }

private:
    int PriceOf(int levelNumber) const;

    int _currentMoney = 0;
    Handle<ui::Text> _currentMoneyText;
    std::vector<Handle<ui::Button>> _levelButtons;
    std::vector<AssetRef> _levelButtonIcons;
    std::vector<Handle<ui::Text>> _levelBuyPricesText;
    std::vector<Handle<ui::Text>> _levelPlayText;
    std::vector<int> _levelBuyPrices;
    Handle<AudioSource> _moneySound;
    Handle<ui::Text> _levelLockedTitleText;
    Handle<ui::Text> _levelReadyTitleText;
    Handle<ui::Text> _levelWasNotCompletedText;
    Handle<ui::Text> _levelCompletedText;
    Handle<ui::Text> _levelNotEnoughMoneyText;
    Handle<ui::Text> _levelEnoughMoneyText;
    Handle<ui::Text> _levelBuyText;
    Handle<GameObject> _levelCompletedIcon;
    Handle<GameObject> _levelNotCompletedIcon;
    Handle<GameObject> _moneyEnoughIcon;
    Handle<GameObject> _moneyNotEnoughIcon;
    Handle<GameObject> _levelBuyButtonObject;
    int _selectedLevelNumber = 0;
};

}  // namespace cordon::game
