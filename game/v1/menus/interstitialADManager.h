#pragma once
// Version 1's interstitial adverts, one per scene (a later copy removes its
// own component). It shows one about a second after the scene starts, one
// when the version-1 mission manager calls reklam_goster at a mission's end,
// and, while showAD_bool counts minutes (a little over 59 s of game time
// each), one per due minute: every third in the scene named levelName, every
// second elsewhere. A failed load is logged and not retried until a showing
// closes or the next scene; waiting showings keep testing every frame.

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Singleton.h"

namespace cordon::ads {
class InterstitialAd;
}

namespace cordon::game {

class interstitialADManager : public Component, public Singleton<interstitialADManager> {
    CORDON_COMPONENT(interstitialADManager)
public:
    float saniye = 0;
    int dakika = 0;
    int reklamgosterme1 = 0;
    bool showAD_bool = false;
    std::string levelName;
    std::shared_ptr<ads::InterstitialAd> interstitial;
    std::string appID = "v1-interstitial-test-unit";

    void Describe(FieldVisitor& v) override;
    void Awake() override { RegisterInstance(this); }
    void Start() override;
    void Update() override;

    void reklam_goster();
    Routine ReklamiGoster();
    void LoadInterstitial();

    // Whether minute `dakika` is due for a showing in the scene `sceneName`.
    static bool MinuteIsDue(int dakika, bool inLevelScene);

private:
    Routine birsaniyesonragoster();
};

}  // namespace cordon::game
