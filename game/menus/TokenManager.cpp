/*
 * Keeps one token balance in memory and copies it to the store on every change. The first instance
 * to wake loads the balance, and later ones remove themselves.
 */
#include "game/menus/TokenManager.h"

#include <string>

#include "game/mission/PrefsKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PrefsService.h"
#include "platform/ui/Text.h"

namespace cordon::game {

// Stops the build if the public key and the shared key list drift apart.
static_assert(TokenManager::TokenKey == keys::kPlayerToken);

void TokenManager::Describe(FieldVisitor& v) { v.Field("_tokenText", _tokenText); }

void TokenManager::Awake() {
    TokenManager* current = Instance();
    if (current && current != this) {
        // Destroys the whole object, not just this component, and returns before the balance is
        // loaded.
        world().Destroy(&gameObject());
        return;
    }
    SetInstance(this);
    LoadToken();
}

void TokenManager::LoadToken() { _currentToken = Prefs(world()).GetInt(TokenKey, keys::kPlayerTokenDefault); }

void TokenManager::SaveToken() { Prefs(world()).SetInt(TokenKey, _currentToken); }

void TokenManager::RefreshUI() {
    if (ui::Text* t = _tokenText.Get()) t->text = std::to_string(_currentToken);
}

void TokenManager::AddToken(int amount) {
    CreditToken(amount);
    RefreshUI();
}

// Leaves the text as it was; a caller that wants the new balance shown calls RefreshUI or uses
// AddToken.
void TokenManager::CreditToken(int amount) {
    _currentToken += amount;
    SaveToken();
}

// Spending the exact balance is allowed: 5 of 5 leaves 0. On false the balance, the store and the
// text are unchanged.
bool TokenManager::SpendToken(int amount) {
    if (_currentToken < amount) return false;
    _currentToken -= amount;
    SaveToken();
    RefreshUI();
    return true;
}

}  // namespace cordon::game
