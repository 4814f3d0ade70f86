/*
 * Keeps a world's clips, mixers and sources, and logs playback events instead of making sound. A
 * lookup that misses reads the list files once and tries again; assets already held win over list
 * entries of the same name. Sources sit in two lists of handles: the ones added, and the ones
 * sounding, which BeginFrame advances and drops once they fall silent. A source's listedSounding_
 * flag has to agree with the second list, so NoteSounding, BeginFrame and Remove update both
 * together.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cordon {

AudioSystem::AudioSystem(World& world) : world_(world) {
    const char* data = std::getenv("CORDON_DATA_DIR");
    dir_ = std::filesystem::path(data && *data ? data : "data") / "audio";
}

void AudioSystem::SetDirectory(std::filesystem::path dir) {
    dir_ = std::move(dir);
    // The next lookup that misses reads the new directory. Assets already held stay and hide
    // entries of the same name there.
    listsLoaded_ = false;
}

AudioClipPtr AudioSystem::AddClip(std::string name, float length) {
    // A negative length becomes 0. An earlier clip of this name is replaced in the map, but
    // whoever holds its pointer keeps the old clip.
    auto c = std::make_shared<AudioClip>(AudioClip{name, length < 0 ? 0 : length});
    clips_[std::move(name)] = c;
    return c;
}

void AudioSystem::LoadLists() {
    if (listsLoaded_) return;
    // Set before reading, so a broken list is reported once and not read again at every miss.
    listsLoaded_ = true;
    std::string error;
    // Either list may be absent: assets can all come from code.
    std::error_code ec;
    // An absent file leaves `ec` clear and is skipped. If the check itself fails, loading is still
    // tried so that the loader can report the problem.
    if (const auto path = dir_ / "clips.json"; std::filesystem::exists(path, ec) || ec) {
        std::map<std::string, float> list;
        if (LoadClipList(path, list, &error)) {
            for (auto& [n, len] : list)
                if (!clips_.count(n)) AddClip(n, len);
        } else {
            Log::Error(error);
        }
    }
    if (const auto path = dir_ / "mixers.json"; std::filesystem::exists(path, ec) || ec) {
        std::map<std::string, AudioMixerDef> list;
        if (LoadMixerList(path, list, &error)) {
            for (auto& [n, def] : list) {
                // A mixer that already exists is kept whole: no parameters or groups from the list
                // are merged into it.
                if (mixers_.count(n)) continue;
                AudioMixer& m = AddMixer(n);
                for (auto& [p, v] : def.parameters) m.Expose(p, v);
                for (const AudioMixerGroupDef& g : def.groups) m.AddGroup(g);  // parents first
            }
        } else {
            Log::Error(error);
        }
    }
}

AudioClipPtr AudioSystem::FindClip(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        LoadLists();
        it = clips_.find(name);
    }
    if (it == clips_.end()) {
        Log::Error("audio clip '" + std::string(name) + "' is not in " + (dir_ / "clips.json").string());
        return nullptr;
    }
    return it->second;
}

AudioMixer& AudioSystem::AddMixer(std::string name) {
    auto& slot = mixers_[name];
    if (!slot) {
        slot = std::make_unique<AudioMixer>(std::move(name));
        slot->onChanged = [this](const AudioMixer& m) { MixerChanged(m); };
    }
    return *slot;
}

AudioMixer* AudioSystem::FindMixer(std::string_view name) {
    auto it = mixers_.find(name);
    if (it == mixers_.end()) {
        LoadLists();
        it = mixers_.find(name);
    }
    if (it == mixers_.end()) {
        Log::Error("audio mixer '" + std::string(name) + "' is not in " + (dir_ / "mixers.json").string());
        return nullptr;
    }
    return it->second.get();
}

bool AudioSystem::FindMixerGroup(std::string_view ref, AudioMixer*& mixer, int& group) {
    const MixerGroupRef parts = SplitMixerGroupRef(ref);
    mixer = FindMixer(parts.mixer);
    if (!mixer) return false;
    group = mixer->FindGroup(parts.group);
    if (group >= 0) return true;
    Log::Error("audio mixer '" + mixer->name() + "' has no group '" + std::string(parts.group) + "' in " +
               (dir_ / "mixers.json").string());
    mixer = nullptr;
    return false;
}

void AudioSystem::MixerChanged(const AudioMixer& mixer) {
    for (const auto& h : sources_) {
        // A handle can be stale here, because dead ones are swept out only in BeginFrame.
        const AudioSource* s = h.Get();
        if (s && s->outputMixer() == &mixer && s->isPlaying())
            Record(AudioEventKind::Gain, *s, s->clipAsset().get(), s->volume);
    }
}

size_t AudioSystem::CountPlays(std::string_view clipName) const {
    return static_cast<size_t>(std::count_if(log_.begin(), log_.end(), [clipName](const AudioPlayRecord& r) {
        return r.clip == clipName && (r.kind == AudioEventKind::Play || r.kind == AudioEventKind::OneShot);
    }));
}

void AudioSystem::Record(AudioEventKind kind, const AudioSource& source, const AudioClip* clip, float vol) {
    // The logged gain leaves out mute and the listener's volume: 0.5 through a group gain of 0.5
    // logs 0.25, muted or not.
    log_.push_back({kind, world_.time().frameCount(), source.gameObject().Path(), clip ? clip->name : std::string(),
                    vol, vol * source.mixerGain(), source.mute});
}

void AudioSystem::BeginFrame(World& world) {
    // The sweep runs only after the destroy count has moved, which spares quiet frames the walk
    // over the sources.
    if (destroysSeen_ != world.DestroyCount()) {
        destroysSeen_ = world.DestroyCount();
        std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
    }
    const float dt = world.time().unscaledDeltaTime();
    std::erase_if(sounding_, [&](const Handle<AudioSource>& h) {
        AudioSource* s = h.Get();
        if (!s) return true;
        s->Advance(dt, pause);
        if (s->isPlaying()) return false;
        // Cleared as the handle is dropped; otherwise NoteSounding would return early and the
        // source would not advance when it next plays.
        s->listedSounding_ = false;
        return true;
    });
}

void AudioSystem::Add(AudioSource& s) { sources_.emplace_back(&s); }

void AudioSystem::Remove(AudioSource& s) {
    std::erase_if(sources_, [&s](const Handle<AudioSource>& h) { return h.Get() == &s; });
    std::erase_if(sounding_, [&s](const Handle<AudioSource>& h) { return h.Get() == &s; });
    s.listedSounding_ = false;
}

void AudioSystem::NoteSounding(AudioSource& s) {
    // A second entry would advance the source twice per frame.
    if (s.listedSounding_) return;
    s.listedSounding_ = true;
    sounding_.emplace_back(&s);
}

}  // namespace cordon
