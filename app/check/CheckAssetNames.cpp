// Assets named by components must exist: an audio source's clip in
// audio/clips.json and its mixer group ("Mixer" or "Mixer/Group") in
// audio/mixers.json, the mixer of the version-1 settings' volume slider there
// with its "volume" exposed, an animator's controller among
// data/animators/*.json, read by a plain file name. Empty names mean "none"
// and are left alone.
#include "app/check/DataCheck.h"

#include "platform/core/DataName.h"

namespace cordon::check {

void CheckAssetNames(const DataSet& data, Report& report) {
    ForEachField(data, [&](const Site& site, const FieldRef& f) {
        if (f.kind != FieldKind::Asset) return;
        const std::string& name = static_cast<const AssetRef*>(f.ptr)->name;
        if (name.empty()) return;
        const std::string_view type = site.component.TypeName();
        if (type == "AudioSource" && site.field == "clip" && !data.clips.count(name))
            report.Error(site.Where() + ": the clip '" + name + "' is not in audio/clips.json");
        if (type == "AudioSource" && site.field == "outputAudioMixerGroup") {
            const MixerGroupRef ref = SplitMixerGroupRef(name);
            const auto mixer = data.mixers.find(std::string(ref.mixer));
            if (mixer == data.mixers.end())
                report.Error(site.Where() + ": the mixer '" + std::string(ref.mixer) + "' is not in audio/mixers.json");
            else if (!mixer->second.HasGroup(ref.group))
                report.Error(site.Where() + ": the mixer '" + std::string(ref.mixer) + "' has no group '" +
                             std::string(ref.group) + "' in audio/mixers.json");
        }
        if (type == "mainSettings" && site.field == "audioMixer") {
            const auto mixer = data.mixers.find(name);
            if (mixer == data.mixers.end() || !mixer->second.parameters.count("volume"))
                report.Error(site.Where() + ": the mixer '" + name +
                             "' is not in audio/mixers.json with \"volume\" exposed");
        }
        if (type == "Animator" && site.field == "controller") {
            if (!IsPlainDataName(name))
                report.Error(site.Where() + ": '" + name + "' is not a controller name (a plain file name)");
            else if (!data.animators.count(name))
                report.Error(site.Where() + ": the controller '" + name + "' is not among animators/*.json");
        }
    });
}

}  // namespace cordon::check
