/*
 * Implements the shared menu pieces, of which the icon flight and the stored instants hold the
 * real logic. PlayIconFlight starts one tween per icon and returns; the callbacks count landings
 * in a shared state, and the last one calls Land, which runs the caller's payment. Stored instants
 * pass from ReadTicks through ParseStoredTicks, and ReadCooldownEnd adds the cap, so a caller gets
 * a usable value or nullopt.
 */
#include "game/menus/MenuHelpers.h"

#include <algorithm>

#include <memory>

#include "game/mission/GameManager.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/l10n/LocalizedString.h"
#include "platform/prefs/PrefsService.h"
#include "platform/text/ClockService.h"
#include "platform/text/Compose.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace cordon::game {

namespace {
// The stagger lengthens the whole flight: with 8 icons the last starts after 7 * 0.05 = 0.35 s and
// lands at 0.95 s.
constexpr float kFlightSeconds = 0.6f;
constexpr float kFlightStagger = 0.05f;
constexpr float kPunch = 0.22f;
constexpr float kPunchSeconds = 0.25f;
constexpr int kPunchVibrato = 12;
constexpr float kPunchElasticity = 0.9f;

// Shared by all callbacks of one flight and freed with the last of them. It holds handles because
// the target or the audio source may be destroyed while icons are in the air.
struct FlightState {
    int landed = 0;
    int count = 0;
    Handle<GameObject> target;
    Handle<AudioSource> audio;
    std::function<void()> onLanded;
};

void Land(FlightState& s) {
    if (GameObject* t = s.target.Get()) {
        // Stops a punch still running from an earlier flight, so that two do not work on the same
        // scale.
        KillTweens(t->transform(), false);
        TweenPunchScale(t->transform(), Vector3{kPunch, kPunch, kPunch}, kPunchSeconds, kPunchVibrato,
                        kPunchElasticity);
    }
    if (AudioSource* a = s.audio.Get()) a->Stop();
    // Runs even when the target and the audio source are gone, so the payment depends on neither.
    if (s.onLanded) s.onLanded();
}
}  // namespace

void PlayIconFlight(World& world, const IconFlight& flight, std::mt19937& rng) {
    auto state = std::make_shared<FlightState>();
    state->count = flight.count;
    state->onLanded = flight.onLanded;
    if (flight.target) state->target.Reset(&flight.target->gameObject());
    if (flight.audio) state->audio.Reset(flight.audio);

    if (flight.audio) flight.audio->Play();
    // Without icons the loop below would start no tween, and nothing would ever call Land.
    if (flight.count < 1) {
        Land(*state);
        return;
    }
    const Vector3 from = flight.start ? flight.start->transform().position() : Vector3{0, 0, 0};
    // Without a target the icons stay at the start point but still take their full time.
    const Vector3 to = flight.target ? flight.target->transform().position() : from;
    std::uniform_real_distribution<float> scale(0.9f, 1.1f);
    Transform* parent = flight.canvas ? &flight.canvas->transform() : nullptr;
    // Each pass adds one to `landed`, either at once or when its tween completes, so the total
    // reaches `count` exactly once. With 3 icons of which the second fails, the loop counts 1 and
    // the tweens bring it to 3.
    for (int i = 0; i < flight.count; ++i) {
        GameObject* icon = world.Instantiate(flight.icon, parent);
        if (!icon) {
            // A broken template logged its errors; count the icon as landed
            // so the payment still arrives with the others.
            if (++state->landed == state->count) Land(*state);
            continue;
        }
        icon->transform().SetPosition(from);
        const float f = scale(rng);
        icon->transform().SetLocalScale(Vector3{f, f, f});
        Handle<GameObject> self(icon);
        // The callback keeps `world` by reference, so the world must outlive the tween; the icon
        // is held by handle and may be gone earlier.
        TweenMove(icon->transform(), to, kFlightSeconds)
            .SetDelay(static_cast<float>(i) * kFlightStagger)
            .SetEase(Ease::OutCubic)
            .OnComplete([state, self, &world] {
                if (GameObject* o = self.Get()) world.Destroy(o);
                if (++state->landed == state->count) Land(*state);
            });
    }
}

bool HasInternet(World& world) {
    return world.System<Application>().internetReachability() != NetworkReachability::NotReachable;
}

void SetButtonLook(ui::Button* button, bool interactable, const Color& color) {
    if (!button) return;
    button->interactable = interactable;
    ui::Image* image = button->targetGraphic.Get();
    if (!image) image = button->GetComponent<ui::Image>();
    if (image) image->color = color;
}

std::string FormatMoneyText(int value) { return GameManager::FormatMoney(value); }

void ShowMoneyText(ui::Text& text, int value) { GameManager::ShowMoney(text, value); }

// A span of 1 h 2 min 5 s shows as 02:05.
void ShowMinutesSeconds(ui::Text& text, std::int64_t ticks) {
    const text::TimeSpan span = text::TimeSpan::FromTicks(ticks);
    l10n::ShowArguments(text, "{0:D2}:{1:D2}", {std::int64_t{span.Minutes()}, std::int64_t{span.Seconds()}});
}

std::optional<std::int64_t> ParseStoredTicks(std::string_view text) {
    const std::optional<std::int64_t> ticks = text::ParseTicks(text);
    // A value such as -1 parses as a number but fails here, because it lies outside the calendar.
    if (!ticks || !text::DateTimeFromTicks(*ticks)) return std::nullopt;
    return ticks;
}

std::optional<std::int64_t> ReadTicks(World& world, std::string_view key) {
    PreferencesStore& prefs = Prefs(world);
    if (!prefs.HasKey(key)) return std::nullopt;
    return ParseStoredTicks(prefs.GetString(key));
}

std::optional<std::int64_t> ReadCooldownEnd(World& world, std::string_view key, std::int64_t longest) {
    std::optional<std::int64_t> end = ReadTicks(world, key);
    if (!end) return std::nullopt;
    // A negative `longest` counts as 0, which puts the cap at the present moment.
    const std::int64_t latest = world.System<ClockService>().UtcNowTicks() + std::max<std::int64_t>(longest, 0);
    // The cap has to be stored: otherwise each read would compute it from a later now, and the
    // cooldown would not run down. With a longest wait of 10 minutes, an end 2 hours ahead becomes
    // now + 10 minutes once. An end already past is returned unchanged.
    if (*end > latest) {
        end = latest;
        PreferencesStore& prefs = Prefs(world);
        prefs.SetString(key, text::WriteTicks(latest));
        prefs.Save();
    }
    return end;
}

}  // namespace cordon::game
