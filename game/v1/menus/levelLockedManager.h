#pragma once
// The version-1 level page: every level button after the first is locked until
// progress ("levelLockedManager") has reached it and the mission points cover
// its price. The first click on an open level pays the price once (its
// "levelPointDeducted_<i>" key then exists for good); later clicks pay nothing.
// Locks and colours are worked out once, when the page starts.
//
// The arrays are parallel, indexed by level position; position 0 is left as
// the scene data sets it. An array shorter than levelButtons is reported at
// start and its missing entries are skipped.

#include <deque>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon::ui {
class Button;
class Text;
}  // namespace cordon::ui

namespace cordon::game {

class levelLockedManager : public Component {
    CORDON_COMPONENT(levelLockedManager)
public:
    std::vector<Handle<ui::Button>> levelButtons;
    std::vector<Handle<ui::Text>> levelNumbers;
    std::vector<int> levelUnlockedPoints;
    std::vector<Handle<ui::Text>> levelUnlockedPoints_Text;
    std::deque<bool> levelOpenedStatus;       // a deque: its elements are real bools scene data can bind
    std::vector<AssetRef> levelButtonsIcons;  // 0 open, 1 locked
    int missionPoints = 0;

    void Describe(FieldVisitor& v) override;
    void Start() override;

    void DecreasePoints(int levelIndex);

private:
    ui::Button* ButtonAt(size_t i) const;
    ui::Text* TextAt(const std::vector<Handle<ui::Text>>& list, size_t i) const;
    int PriceOf(size_t i) const;
    void SetIcon(size_t i, size_t icon);
};

}  // namespace cordon::game
