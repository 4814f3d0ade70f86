#pragma once
// The F1 help: a panel listing every keyboard and mouse control (the
// bindings of data/controls.json and its help lines), and while it is
// closed a small reminder in the window's corner.

#include "platform/core/World.h"

namespace cordon::app {

class ControlsHelp {
public:
    void Toggle() { shown_ = !shown_; }
    bool Shown() const { return shown_; }
    void Draw(World& world);

private:
    bool shown_ = false;
};

}  // namespace cordon::app
