// controls.json: key bindings and help lines, then the help screen's lines.
#include "fuzz/FuzzSupport.h"
#include "platform/ui/KeyBindings.h"

using namespace cordon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ui::KeyBindings bindings;
    std::vector<std::string> errors;
    if (ui::ParseKeyBindings(fuzz::Text(data, size), "controls.json", bindings, errors)) bindings.HelpLines();
    return 0;
}
