#pragma once
// The frame cycle: six frames on one spot shown one after another, one step
// per timer tick, counted by a window's own FrameStep (0 to 6 between steps).
// The runner: the same frames walking together to the left, a column per tick
// of a window's clock, which measures out a span of time.
#include <QWidget>
#include <array>

namespace platform {

using AnimationFrames = std::array<QWidget *, 6>;

// Step k of 1 to 6 shows frame k, hides the one before it and brings frame k
// to the front; step 7 shows frame 1, hides frame 6 and sets the counter to 0.
void FrameCycleStep(const AnimationFrames &frames, int &FrameStep);

// A window's runner: where it leaves from, and the column where its time is
// up. The frames are taken in the order the window moves them; the first is
// the one whose column counts, the others share it.
struct Runner {
    int StartColumn;
    int EndColumn;

    // Each frame in turn to the start column, keeping its top.
    void ToStart(const AnimationFrames &frames) const;
    // One step: while the first frame lies right of the end column, each
    // frame in turn moves a column to the left. True when the first frame
    // then stands at the end column: the time is up.
    bool Step(const AnimationFrames &frames) const;
};

} // namespace platform
