#include "platform/framecycle.h"

namespace platform {

namespace {

// Brings a control to the front; one that is there already stays put.
void bringToFront(QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    if (!parent) {
        control->raise();
        return;
    }
    const QObjectList &siblings = parent->children();
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        if (!(*it)->isWidgetType())
            continue;
        if (*it != control)
            control->raise();
        return;
    }
}

} // namespace

void FrameCycleStep(const AnimationFrames &frames, int &FrameStep)
{
    FrameStep = FrameStep + 1;
    if (FrameStep >= 1 && FrameStep <= 6) {
        const int shown = FrameStep - 1;
        const int before = (shown + 5) % 6;
        frames[shown]->setVisible(true);
        frames[before]->setVisible(false);
        bringToFront(frames[shown]);
    } else if (FrameStep == 7) {
        frames[0]->setVisible(true);
        frames[5]->setVisible(false);
        FrameStep = 0;
    }
}

void MoveFrames(const AnimationFrames &frames, int left, int top)
{
    for (QWidget *frame : frames)
        frame->move(left, top);
}

} // namespace platform
