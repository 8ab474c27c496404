#pragma once
// The key frame that starts a nested layout's own animation when the outer timeline stands
// on it: a single frame, or a range played once or looping, cut to what remains of the outer
// timeline.

#include "engine/actions/TimelineFrame.h"

class TGInnerActionFrame : public engine::InnerActionFrame {
public:
    static TGInnerActionFrame* create();
    void onEnter(engine::TimelineFrame* next, int currentFrame) override;
    engine::TimelineFrame* clone() const override;

protected:
    TGInnerActionFrame() = default;
};
