// The strict JSON reader every data loader goes through (both its forms), and the vector,
// colour and number conversions scene fields use.
#include "fuzz/FuzzSupport.h"
#include "platform/core/StrictJson.h"
#include "platform/scene/JsonValues.h"

using namespace cordon;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    strictjson::ParseOrdered(fuzz::Text(data, size), "fuzz.json", error);  // the level tool's key-ordered form
    auto doc = strictjson::Parse(fuzz::Text(data, size), "fuzz.json", error);
    if (!doc) return 0;
    std::vector<const strictjson::Json*> values{&*doc};
    for (size_t i = 0; i < values.size() && i < 4096; ++i) {
        const auto& v = *values[i];
        Vector2 v2;
        Vector3 v3;
        Vector4 v4;
        Quaternion q;
        Color c;
        int n = 0;
        float f = 0;
        scenedata::ToVector2(v, v2);
        scenedata::ToVector3(v, v3);
        scenedata::ToVector4(v, v4);
        scenedata::ToQuaternion(v, q);
        scenedata::ToColor(v, c);
        scenedata::ToInt(v, n);
        scenedata::ToFloat(v, f);
        if (v.is_structured())
            for (const auto& child : v) values.push_back(&child);
    }
    return 0;
}
