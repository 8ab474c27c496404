#pragma once
// A line of text on a testbed scene, laid out at twice its size and shown at half, as the game's
// labels are.

#include <string>

#include "engine/media/Label.h"

namespace host {

inline engine::Label* addCaption(engine::Node* parent, const std::string& text, const engine::Vec2& at,
                                 float size = 44.0f, engine::Color4B colour = engine::Color4B(250, 246, 236, 255))
{
    engine::Label* label = engine::Label::createWithTTF(text, "fonts/DejaVuSans.ttf", size);
    if (!label)
        return nullptr;
    label->setScale(0.5f);
    label->setPosition(at);
    label->setTextColor(colour);
    parent->addChild(label, 2);
    return label;
}

} // namespace host
