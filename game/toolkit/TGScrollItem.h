#pragma once
// One item of a scroll strip: a toolkit node and the slot it takes along the strip (its width
// and height). The item keeps its node alive.

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}

class TGBase;

class TGScrollItem : public engine::Ref {
public:
    // Null for a null content.
    static TGScrollItem* create(TGBase* content, float width, float height);
    // One item per picture that loads: a TGSprite at (x, y) scaled by `scale`, tagged with its
    // index, its slot the sprite's scaled size. Pictures that cannot be loaded are left out.
    static std::vector<engine::RefPtr<TGScrollItem>> create(const std::vector<std::string>& files, float x, float y,
                                                             float scale);
    ~TGScrollItem() override;

    TGBase* getContentBase() const { return _content; }
    engine::Node* getContentNode() const { return _node; }
    float getWidth() const { return _width; }
    float getHeight() const { return _height; }
    void setWidth(float width) { _width = width; }
    void setHeight(float height) { _height = height; }

private:
    TGScrollItem() = default;

    TGBase* _content = nullptr;
    engine::Node* _node = nullptr; // retained
    float _width = 0.0f;
    float _height = 0.0f;
};
