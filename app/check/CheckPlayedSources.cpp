// An audio source that the game plays by reference (a component field naming
// it, or a button bound to its Play) needs a clip: Play without one only logs
// a warning, and the sound the player should hear never comes. Sources that
// the code plays one-shot clips through are listed apart.
#include "app/check/DataCheck.h"

#include "platform/audio/AudioSource.h"

namespace cordon::check {

namespace {

// "Component.field" of references through which only PlayOneShot is called.
constexpr const char* kOneShotVoices[] = {
    "FootstepSystem._audioSource",
};

bool IsOneShotVoice(const Site& site) {
    const std::string key = std::string(site.component.TypeName()) + "." + site.field;
    for (const char* v : kOneShotVoices)
        if (key == v) return true;
    return false;
}

void NeedsClip(const Site& site, const Component* target, Report& report) {
    const auto* source = dynamic_cast<const AudioSource*>(target);
    if (!source || !source->clip.Empty()) return;
    report.Error(site.Where() + ": the audio source on '" + source->gameObject().Path() +
                 "' is played by the game but has no clip");
}

}  // namespace

void CheckPlayedSources(const DataSet& data, Report& report) {
    ForEachField(data, [&](const Site& site, const FieldRef& f) {
        if (f.kind != FieldKind::Component || f.componentType != "AudioSource" || !f.getComponent) return;
        if (site.component.TypeName() == "AudioSource" || IsOneShotVoice(site)) return;
        NeedsClip(site, f.getComponent(), report);
    });
    ForEachCall(data, [&](const Site& site, const PersistentCall& call) {
        if (call.component != "AudioSource" || call.method != "Play") return;
        GameObject* target = call.target.Get();
        if (!target) return;
        for (const auto& c : target->Components())
            if (c->TypeName() == "AudioSource") return NeedsClip(site, c.get(), report);
    });
}

}  // namespace cordon::check
