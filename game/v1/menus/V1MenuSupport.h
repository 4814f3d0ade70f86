#pragma once
// Pieces the version-1 menu scripts share: showing and hiding what a scene
// reference points at, the culture the device runs in, string edits of the
// profile filters, lengths counted as the version-1 runtime counts them, and
// the 0.25 s panel close.
//
// Version-1 scripts of the mission scenes (the plate view, the vehicle sound
// manager, the grenade launcher, the water tank) live in another module; the
// menus reach them by type and member name through their Describe lists, the
// same names scene data binds, so neither module links the other. A missing
// peer or member is an error naming both.

#include <string>
#include <string_view>
#include <vector>

#include "game/SceneHelpers.h"  // SetShown, Play
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/text/Culture.h"

namespace cordon {
class World;
namespace ui {
class Button;
class Image;
class Selectable;
class Text;
}  // namespace ui
}  // namespace cordon

namespace cordon::game::v1menu {

// The picture a control shows: its target graphic, else the image on its object.
ui::Image* ControlImage(ui::Selectable& control);
// Sets the control's picture to icons[index]; an index past the list leaves it.
void SetControlIcon(ui::Selectable* control, const std::vector<AssetRef>& icons, size_t index);

// The device's culture, from the application's system language (invariant
// when the language is unknown).
text::Culture CurrentCulture(World& world);
bool SystemLanguageIsTurkish(World& world);

// Every non-overlapping occurrence of `from`, left to right in one pass.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// Length in UTF-16 code units: characters outside the basic plane count two.
int Utf16Length(std::string_view utf8);

// Waits 0.25 s of game time, then hides the panel. Never cancelled: every
// back press runs one of its own.
Routine ClosePanelAfterDelay(Handle<GameObject> panel);
inline constexpr float kPanelCloseDelay = 0.25f;

// ---- peers reached by name

// Peers are found with FindComponentByTypeName and their handlers called with
// CallHandlerByName (platform/core/Handlers.h).

// False when the component does not describe a bool field of that name.
bool ReadBoolField(Component& c, std::string_view field, bool& out);
// The texts of a described list of Text references; false when there is no such list.
bool ReadTextList(Component& c, std::string_view field, std::vector<ui::Text*>& out);

}  // namespace cordon::game::v1menu
