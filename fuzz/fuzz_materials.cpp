// materials.json.
#include "fuzz/FuzzSupport.h"
#include "platform/render/MaterialLibrary.h"

using namespace cordon;

// Passes the input to ParseMaterials as text, ignoring the result and any errors collected.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> errors;
    ParseMaterials(fuzz::Text(data, size), "materials.json", errors);
    return 0;
}
