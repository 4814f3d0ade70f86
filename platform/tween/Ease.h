#pragma once
// Easing curves: map a 0..1 progress to an eased 0..1 value (OutBack
// overshoots above 1 on the way).

namespace cordon {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack
};

float Evaluate(Ease ease, float t);

}  // namespace cordon
