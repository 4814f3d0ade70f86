#pragma once
// The garage's token wallet. The count is read from the store once, when the
// wallet is made, and written after every change (without an explicit save:
// the store commits each write). One wallet per scene: a later one removes
// its whole object, so nothing else on it runs against a second count.

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Singleton.h"

namespace cordon::ui {
class Text;
}

namespace cordon::game {

class TokenManager : public Component, public Singleton<TokenManager> {
    CORDON_COMPONENT(TokenManager)
public:
    static constexpr std::string_view TokenKey = "PlayerToken";

    void Describe(FieldVisitor& v) override;
    void Awake() override;
    void Start() override { RefreshUI(); }
    void OnDestroy() override { ClearInstance(this); }

    int CurrentToken() const { return _currentToken; }
    bool HasEnoughToken(int amount) const { return _currentToken >= amount; }
    void AddToken(int amount);
    // Adds and writes the count without showing it yet (the caller commits
    // and calls RefreshUI when the reward has been shown arriving).
    void CreditToken(int amount);
    void RefreshUI();
    // Takes `amount` when the wallet holds it; otherwise changes nothing.
    bool SpendToken(int amount);
    // Reads the count from the store again: after a commit that failed, the
    // store holds the count from before it.
    void LoadToken();

private:
    void SaveToken();

    Handle<ui::Text> _tokenText;
    int _currentToken = 0;
};

}  // namespace cordon::game
