/*
 * Swaps the visible one of six frames by a counter the caller keeps, and slides all frames left
 * together, judged by frame 0's column.
 */
#include "platform/framecycle.h"

#include "platform/controlbase.h"

namespace platform {

void FrameCycleStep(const AnimationFrames &frames, int &FrameStep)
{
    FrameStep = FrameStep + 1;
    if (FrameStep >= 1 && FrameStep <= 6) {
        const int shown = FrameStep - 1;
        // Wraps round: shown 0 gives before (0+5)%6 = 5, shown 3 gives 2.
        const int before = (shown + 5) % 6;
        frames[shown]->setVisible(true);
        frames[before]->setVisible(false);
        BringToFront(frames[shown]);
    } else if (FrameStep == 7) {
        frames[0]->setVisible(true);
        frames[5]->setVisible(false);
        FrameStep = 0;
    }
}

void Runner::ToStart(const AnimationFrames &frames) const
{
    for (QWidget *frame : frames)
        frame->move(StartColumn, frame->y());
}

bool Runner::Step(const AnimationFrames &frames) const
{
    if (frames[0]->x() > EndColumn) {
        for (QWidget *frame : frames)
            frame->move(frame->x() - 1, frame->y());
    }
    // A first frame that already lies left of the end column never moves and never reports true.
    return frames[0]->x() == EndColumn;
}

} // namespace platform
