#pragma once
// One graphics quality level of the project (data/project.json), shared by
// the project settings and the render module's quality settings.

#include <string>

namespace cordon {

struct QualityLevel {
    std::string name;
    bool shadows = true;
};

}  // namespace cordon
