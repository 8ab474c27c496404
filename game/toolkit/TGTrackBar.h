#pragma once
// A row of page dots with one highlighted. Every dot is a sprite of the normal picture; the
// selected dot is hidden and the selection sprite (the selected picture) stands in its place.
// The dots appear once both the pictures and a count are known.

#include <string>

#include "game/toolkit/TGLayer.h"

class TGSprite;

class TGTrackBar : public TGLayer {
public:
    static constexpr int kSelectionTag = -1;

    static TGTrackBar* create();
    // Positioned by its centre (anchor (0.5, 0.5), honoured for positioning).
    bool init() override;

    // The two pictures, the dots' scale and the gap between dots; rebuilds the dots.
    void setSpriteFile(const std::string& normalFile, const std::string& selectedFile, float scale, float gap);
    // Nothing for n <= 0. Rebuilds the dots, then selects the second dot.
    void setCount(int count);
    int getCount() const { return _count; }
    int getSelectedIndex() const { return _selectedIndex; }
    // Nothing for an index outside the dots, or before the dots exist.
    void setSelectIndex(int index);

    const std::string& getNormalFile() const { return _normalFile; }
    const std::string& getSelectedFile() const { return _selectedFile; }
    float getDotScale() const { return _dotScale; }
    float getGap() const { return _gap; }
    TGSprite* getSelectionSprite() const { return _selection; }

    TGBase* clone(bool copyHandlers, bool clonePlainChildren) override;

protected:
    TGTrackBar() = default;

private:
    void rebuildDots();

    int _selectedIndex = -1;
    int _count = 0;
    std::string _normalFile;
    std::string _selectedFile;
    float _dotScale = 1.0f;
    float _gap = 0.0f;
    TGSprite* _selection = nullptr; // a child
};
