#pragma once
// The version-1 main menu's sub-pages. Each panel component hides its panel
// before its first frame, shows it from a menu button, and hides it 0.25 s of
// game time after its back button; a pending close is never cancelled, so a
// panel opened again within that time is still hidden when it ends. The
// credits page opens the maker's pages (project.json "links") and the exit
// page quits.

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace cordon {
class Animator;
}

namespace cordon::game {

// The shared open and close of one panel object.
class V1MenuPanel : public Component {
protected:
    void HidePanel(const Handle<GameObject>& panel);
    void OpenPanel(const Handle<GameObject>& panel);
    void ClosePanelLater(const Handle<GameObject>& panel);
};

class creditsPanel : public V1MenuPanel {
    CORDON_COMPONENT(creditsPanel)
public:
    Handle<GameObject> credits_Panel_Object;

    // project.json "links" keys of the six addresses.
    static constexpr std::string_view kWebSiteLink = "v1WebSite";
    static constexpr std::string_view kTwitterLink = "v1Twitter";
    static constexpr std::string_view kFacebookLink = "v1Facebook";
    static constexpr std::string_view kInstagramLink = "v1Instagram";
    static constexpr std::string_view kYoutubeLink = "v1YouTube";
    static constexpr std::string_view kDiscordLink = "v1Discord";

    void Describe(FieldVisitor& v) override;
    void Start() override { HidePanel(credits_Panel_Object); }

    void mainMenuCreditsButton_OnClick() { OpenPanel(credits_Panel_Object); }
    void creditsPanelBackButton_OnClick() { ClosePanelLater(credits_Panel_Object); }
    void vornikadelWebSiteButton_OnClick() { OpenLink(kWebSiteLink); }
    void twitterAccountButton_OnClick() { OpenLink(kTwitterLink); }
    void facebookAccountButton_OnClick() { OpenLink(kFacebookLink); }
    void instagramAccountButton_OnClick() { OpenLink(kInstagramLink); }
    void youtubeAccountButton_OnClick() { OpenLink(kYoutubeLink); }
    void discordServerJoinButton_OnClick() { OpenLink(kDiscordLink); }

private:
    void OpenLink(std::string_view linkKey);
};

class exitGamePanel : public V1MenuPanel {
    CORDON_COMPONENT(exitGamePanel)
public:
    Handle<GameObject> exitGame_Panel_Object;

    void Describe(FieldVisitor& v) override;
    void Start() override { HidePanel(exitGame_Panel_Object); }

    void mainMenuExitGameButton_OnClick() { OpenPanel(exitGame_Panel_Object); }
    void exitGamePanelBackButton_OnClick() { ClosePanelLater(exitGame_Panel_Object); }
    void exitGamePanelSelectButton_OnClick();
};

class levelSelectionPanel : public V1MenuPanel {
    CORDON_COMPONENT(levelSelectionPanel)
public:
    Handle<GameObject> levelSelection_Panel_Object;

    void Describe(FieldVisitor& v) override;
    void Start() override { HidePanel(levelSelection_Panel_Object); }

    void mainMenuLevelSelectionButton_OnClick() { OpenPanel(levelSelection_Panel_Object); }
    void levelSelectionPanelBackButton_OnClick() { ClosePanelLater(levelSelection_Panel_Object); }
};

class SettingsPanel : public V1MenuPanel {
    CORDON_COMPONENT(SettingsPanel)
public:
    Handle<GameObject> SettingsPanel_Object;

    void Describe(FieldVisitor& v) override;
    void Start() override { HidePanel(SettingsPanel_Object); }

    void mainMenuSettingsButton_OnClick() { OpenPanel(SettingsPanel_Object); }
    void settingsPanelBackButton_OnClick() { ClosePanelLater(SettingsPanel_Object); }
};

class shopPanel : public V1MenuPanel {
    CORDON_COMPONENT(shopPanel)
public:
    Handle<GameObject> shop_Panel_Object;

    void Describe(FieldVisitor& v) override;
    void Start() override { HidePanel(shop_Panel_Object); }

    void mainMenuShopButton_OnClick() { OpenPanel(shop_Panel_Object); }
    void shopPanelBackButton_OnClick() { ClosePanelLater(shop_Panel_Object); }
};

// Plays a panel's "PanelClose" animation on the animator of its own object.
class panelAnimatorManager : public Component {
    CORDON_COMPONENT(panelAnimatorManager)
public:
    Handle<Animator> panelAnimator;

    void Describe(FieldVisitor& v) override;
    void Start() override;

    void PanelCloseAnim();
};

}  // namespace cordon::game
