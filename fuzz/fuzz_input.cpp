// Input scripts for `cordon sim --input`.
#include "app/InputScript.h"
#include "fuzz/FuzzSupport.h"

using namespace cordon;

// Parses a string copy of the input; script and errors start empty each time and are then dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<app::TimedInput> script;
    std::vector<std::string> errors;
    app::ParseInputScript(std::string(fuzz::Text(data, size)), "input.json", script, errors);
    return 0;
}
