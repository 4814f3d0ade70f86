// Assets named by components must exist: an audio source's clip in
// audio/clips.json, an animator's controller among data/animators/*.json,
// read by a plain file name. Empty names mean "none" and are left alone.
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
        if (type == "Animator" && site.field == "controller") {
            if (!IsPlainDataName(name))
                report.Error(site.Where() + ": '" + name + "' is not a controller name (a plain file name)");
            else if (!data.animators.count(name))
                report.Error(site.Where() + ": the controller '" + name + "' is not among animators/*.json");
        }
    });
}

}  // namespace cordon::check
