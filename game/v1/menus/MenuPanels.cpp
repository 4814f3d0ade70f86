/*
 * Backs menu pages that each register one panel object with handlers to open and leave it.
 * V1MenuPanel supplies the common steps: hiding with a check for an unset object, showing at once,
 * and closing through a delayed routine. The credits page also looks up web addresses in the
 * project settings, and the exit page can quit the application. panelAnimatorManager stands apart
 * and plays a close animation on its own object's Animator.
 */
#include "game/v1/menus/MenuPanels.h"

#include "game/SceneHelpers.h"
#include "game/v1/menus/V1MenuSupport.h"
#include "platform/anim/Animator.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace cordon::game {

// An unset panel is reported with the object's path and component type, but does not stop the
// call: SetShown still runs.
void V1MenuPanel::HidePanel(const Handle<GameObject>& panel) {
    if (!panel.Get())
        Log::Error(gameObject().Path() + ": " + std::string(TypeName()) + ": its panel object is not set");
    SetShown(panel, false);
}

void V1MenuPanel::OpenPanel(const Handle<GameObject>& panel) { SetShown(panel, true); }

// Returns without hiding anything itself; the panel goes when the started routine has waited out
// its delay.
void V1MenuPanel::ClosePanelLater(const Handle<GameObject>& panel) {
    StartRoutine(v1menu::ClosePanelAfterDelay(panel));
}

// ---- credits

void creditsPanel::Describe(FieldVisitor& v) {
    v.Field("credits_Panel_Object", credits_Panel_Object);
    using P = creditsPanel;
    v.Method("mainMenuCreditsButton_OnClick", this, &P::mainMenuCreditsButton_OnClick);
    v.Method("creditsPanelBackButton_OnClick", this, &P::creditsPanelBackButton_OnClick);
    v.Method("vornikadelWebSiteButton_OnClick", this, &P::vornikadelWebSiteButton_OnClick);
    v.Method("twitterAccountButton_OnClick", this, &P::twitterAccountButton_OnClick);
    v.Method("facebookAccountButton_OnClick", this, &P::facebookAccountButton_OnClick);
    v.Method("instagramAccountButton_OnClick", this, &P::instagramAccountButton_OnClick);
    v.Method("youtubeAccountButton_OnClick", this, &P::youtubeAccountButton_OnClick);
    v.Method("discordServerJoinButton_OnClick", this, &P::discordServerJoinButton_OnClick);
}

// Takes a key, not an address, so links can change in the project settings without touching the
// code.
void creditsPanel::OpenLink(std::string_view linkKey) {
    const nlohmann::json& links = world().System<SceneManager>().Settings().links;
    const auto it = links.find(linkKey);
    // The type test has to precede get<std::string>(), which throws on a number or null. If links
    // is not a JSON object at all, find returns end() and the same error is logged.
    if (it == links.end() || !it->is_string()) {
        Log::Error("project.json: links." + std::string(linkKey) + ": no web address set");
        return;
    }
    // The application refuses, and reports, anything but an http(s) address.
    world().System<Application>().OpenURL(it->get<std::string>());
}

// ---- exit

void exitGamePanel::Describe(FieldVisitor& v) {
    v.Field("exitGame_Panel_Object", exitGame_Panel_Object);
    v.Method("mainMenuExitGameButton_OnClick", this, &exitGamePanel::mainMenuExitGameButton_OnClick);
    v.Method("exitGamePanelBackButton_OnClick", this, &exitGamePanel::exitGamePanelBackButton_OnClick);
    v.Method("exitGamePanelSelectButton_OnClick", this, &exitGamePanel::exitGamePanelSelectButton_OnClick);
}

// Quits directly, without closing the panel first.
void exitGamePanel::exitGamePanelSelectButton_OnClick() { world().System<Application>().Quit(); }

// ---- level selection, settings, shop

void levelSelectionPanel::Describe(FieldVisitor& v) {
    v.Field("levelSelection_Panel_Object", levelSelection_Panel_Object);
    v.Method("mainMenuLevelSelectionButton_OnClick", this, &levelSelectionPanel::mainMenuLevelSelectionButton_OnClick);
    v.Method("levelSelectionPanelBackButton_OnClick", this,
             &levelSelectionPanel::levelSelectionPanelBackButton_OnClick);
}

void SettingsPanel::Describe(FieldVisitor& v) {
    v.Field("SettingsPanel_Object", SettingsPanel_Object);
    v.Method("mainMenuSettingsButton_OnClick", this, &SettingsPanel::mainMenuSettingsButton_OnClick);
    v.Method("settingsPanelBackButton_OnClick", this, &SettingsPanel::settingsPanelBackButton_OnClick);
}

void shopPanel::Describe(FieldVisitor& v) {
    v.Field("shop_Panel_Object", shop_Panel_Object);
    v.Method("mainMenuShopButton_OnClick", this, &shopPanel::mainMenuShopButton_OnClick);
    v.Method("shopPanelBackButton_OnClick", this, &shopPanel::shopPanelBackButton_OnClick);
}

// ---- close animation

void panelAnimatorManager::Describe(FieldVisitor& v) {
    v.Method("PanelCloseAnim", this, &panelAnimatorManager::PanelCloseAnim);
}

// The Animator is looked up once, so one added to the object later is not picked up.
void panelAnimatorManager::Start() { panelAnimator.Reset(GetComponent<Animator>()); }

// Calling this before Start has run ends in the error branch, as the handle is still empty. The
// animation is requested by name, so the Animator's own naming has to match "PanelClose".
void panelAnimatorManager::PanelCloseAnim() {
    if (Animator* a = panelAnimator.Get())
        a->Play("PanelClose", -1, 0);
    else
        Log::Error(gameObject().Path() + ": panelAnimatorManager: no Animator on its object");
}

}  // namespace cordon::game
