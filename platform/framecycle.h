#pragma once
// The frame cycle: six frames on one spot shown one after another, one step
// per timer tick, counted by a window's own FrameStep (0 to 6 between steps).
#include <QWidget>
#include <array>

namespace platform {

using AnimationFrames = std::array<QWidget *, 6>;

// Step k of 1 to 6 shows frame k, hides the one before it and brings frame k
// to the front; step 7 shows frame 1, hides frame 6 and sets the counter to 0.
void FrameCycleStep(const AnimationFrames &frames, int &FrameStep);

// Puts all frames at one place.
void MoveFrames(const AnimationFrames &frames, int left, int top);

} // namespace platform
