#pragma once
// The photo wall dialog: the large photo of one wall frame above the six album slots. An album
// photo dragged into "addPhotoLayer" or clicked goes onto the wall; a frame that already holds a
// photo swaps it back into the album, so the album never loses a photo. A photo dropped
// anywhere else goes back to its slot.
//
// Node names for scripts: "photo" (the large photo), "addPhotoLayer", the slots
// "photo_small01".."photo_small06", and the album photos themselves "album_photo01".. (by slot).

#include <string>

#include "game/dialogs/FBModalDialog.h"

class TGSprite;
class TGTouchEvent;

namespace engine {
class Node;
class Sprite;
} // namespace engine

class PhotoDialog : public FBModalDialog {
public:
    static constexpr const char* kLayoutFile = "game/json/p001_photo.json";
    static constexpr int kZOrder = 99999;
    static constexpr int kDraggedZOrder = 1000;
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kFirstSoundSeconds = 1.0f;
    static constexpr float kSoundRepeatSeconds = 15.0f;

    // Builds the dialog for wall frame i, adds it to the parent and shows it; null when the
    // layout cannot be read.
    static PhotoDialog* showDialog(engine::Node* parent, int i);
    static PhotoDialog* create();

    virtual int getPhotoIndex() const { return photoIndex; }
    virtual void setPhotoIndex(int index) { photoIndex = index; }
    virtual bool getIsChanged() const { return isChanged; }
    virtual void setIsChanged(bool changed) { isChanged = changed; }
    virtual bool getIsChanging() const { return isChanging; }
    virtual void setIsChanging(bool changing) { isChanging = changing; }
    virtual void initWithIndex(int i);
    virtual void onPhotosTouchEnded(engine::Node* node, TGTouchEvent* event);
    virtual void setPhotoIntoWall(TGSprite* sprite);
    virtual void playSound();

    void onDialogShown() override;

    int getAlbumCount() const { return albumCount; }
    // The default picture of wall frame i.
    static std::string defaultFramePicture(int i);

protected:
    PhotoDialog() = default;

private:
    engine::Sprite* largePhoto() const;
    bool showsDefault() const { return _showsDefault; }
    void finishSwap(TGSprite* small);

    int photoIndex = -1;
    bool isChanged = false;
    int albumCount = 0;
    bool isChanging = false;
    bool _showsDefault = true;
};
