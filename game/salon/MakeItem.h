#pragma once
// One item of the picker's side list (a dye, a bun, a necklace, ...): a background tile and
// the item's icon, 100 x 118. Its key is the list's prefix and its 1-based number.

#include <string>

#include "game/salon/Colleague.h"
#include "game/salon/ScrollBase.h"
#include "game/toolkit/TGLayer.h"

class TGSprite;

class MakeItem : public TGLayer, public ScrollBase, public Colleague {
public:
    static constexpr float kWidth = 100.0f;
    static constexpr float kHeight = 118.0f;
    static constexpr const char* kBackgroundFile = "game/p002_hair/tool_icon/icon_bg.png";
    static constexpr const char* kSelectedFile = "game/p002_hair/tool_icon/icon_selected.png";

    // Null when the item table has no such item.
    static MakeItem* create(int toolType, int index);
    // The list prefix of a tool type ("Dyeing" for 10), "" for a type without a list.
    static std::string prefixOf(int toolType);
    static std::string keyOf(int toolType, int index);

    bool getItemIsSelected() const { return _itemIsSelected; }
    int getItemIndex() const { return _itemIndex; }
    bool getItemEndFlag() const { return _itemEndFlag; }
    void setItemEndFlag(bool end) { _itemEndFlag = end; }
    const std::string& getItemFile() const { return _itemFile; }
    const std::string& getItemKey() const { return _itemKey; }
    const std::string& getItemValue() const { return _itemValue; }
    bool getIsDragOutEnable() const { return _isDragOutEnable; }
    void setIsDragOutEnable(bool enable) { _isDragOutEnable = enable; }
    bool getIsCancel() const { return _isCancel; }
    int getNowToolType() const { return _nowToolType; }
    TGSprite* getIcon() const { return _icon; }

    virtual bool init(int toolType, int index);
    // Swaps the background between the selected and the plain tile.
    void setItemBeSelected(bool selected);

protected:
    MakeItem() = default;

private:
    bool _itemIsSelected = false;
    int _itemIndex = 0;
    bool _itemEndFlag = false;
    std::string _itemFile;
    std::string _itemKey;
    std::string _itemValue;
    bool _isDragOutEnable = false;
    bool _isCancel = false;
    int _nowToolType = 0;
    TGSprite* _background = nullptr; // a child
    TGSprite* _icon = nullptr;       // a child
};
