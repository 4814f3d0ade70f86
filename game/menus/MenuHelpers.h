#pragma once
// Pieces the menu screens share: the reward icon flight (money on the main
// menu, tokens in the garage), the button look of a reward that can or cannot
// be taken, reachability, the money text and stored instants.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "game/SceneHelpers.h"  // SetShown, Play
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace cordon {
class AudioSource;
class GameObject;
class World;
namespace ui {
class Button;
class Canvas;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace cordon

namespace cordon::game {

// One claim's flight: `count` copies of `icon` made under `canvas` at the
// start point, each scaled by one random factor in [0.9, 1.1], flown to where
// `target` is now over 0.6 s with an out-cubic ease, the i-th after
// i * 0.05 s. When the last lands: the target's tweens are stopped (not
// completed), it is punched by 0.22 over 0.25 s, the audio source (if any) is
// stopped and `onLanded` runs. Icons die with their scene without calling
// back. A count below 1 (a scene with no icons to show) completes at once,
// so that a claim is never left without its payment.
struct IconFlight {
    TemplateRef icon;
    ui::Canvas* canvas = nullptr;
    ui::RectTransform* start = nullptr;
    ui::RectTransform* target = nullptr;
    AudioSource* audio = nullptr;
    int count = 1;
    std::function<void()> onLanded;
};
void PlayIconFlight(World& world, const IconFlight& flight, std::mt19937& rng);

// Online is anything but "not reachable".
bool HasInternet(World& world);

// Interactable or not, with the button's image tinted to match.
void SetButtonLook(ui::Button* button, bool interactable, const Color& color);

// The money text shared with the mission HUD: 999, 1K, 1.5K, 1M; shown in
// the text's own language when it is bound to a string table.
std::string FormatMoneyText(int value);
void ShowMoneyText(ui::Text& text, int value);

// Shows a cooldown: "{0:D2}:{1:D2}" from the minutes and seconds parts of a
// tick span (hours are dropped), in the text's own language when it is bound
// to a string table.
void ShowMinutesSeconds(ui::Text& text, std::int64_t ticks);

// A stored tick string: nullopt unless a signed 64-bit decimal that lies in
// the calendar (0001-01-01 to 9999-12-31), so that a negative or far-future
// value reads as damaged rather than as an instant.
std::optional<std::int64_t> ParseStoredTicks(std::string_view text);
// The same, read from `key`; nullopt when absent.
std::optional<std::int64_t> ReadTicks(World& world, std::string_view key);
// A stored cooldown end in UTC ticks: nullopt when absent or damaged. An end
// further ahead than `longest` ticks from now (a clock set back, an edited
// store) is capped to now + `longest` and written back, so the cooldown
// never lasts longer than one full wait.
std::optional<std::int64_t> ReadCooldownEnd(World& world, std::string_view key, std::int64_t longest);

}  // namespace cordon::game
