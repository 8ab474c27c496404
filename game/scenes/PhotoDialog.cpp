/*
 * Fills the dialog from the saved wall and album numbers, then turns a finished touch on an album
 * photo into a move and a change of that saved data. The sprites carry their photo numbers as user
 * tags, and a move reads the numbers from there. initWithIndex has to run first, since it sets the
 * frame index and creates the draggable sprites. isChanging is raised when a move starts and
 * lowered by the last callback of that move, so one photo moves at a time.
 */
#include "game/scenes/PhotoDialog.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"
#include "game/data/Common.h"
#include "game/layout/TGLayerJson.h"
#include "game/scenes/PUtils.h"
#include "game/scenes/PhotoPicture.h"
#include "game/toolkit/TGSprite.h"
#include "game/toolkit/TGTouchEvent.h"

namespace {

std::string numbered(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

void setVisibleIfPresent(TGLayerJson* layout, const char* name, bool visible)
{
    if (engine::Node* node = layout ? layout->getSubNode(name) : nullptr)
        node->setVisible(visible);
}

} // namespace

std::string PhotoDialog::defaultFramePicture(int i) { return numbered("game/p001_main/photowall/photo%02i.png", i); }

PhotoDialog* PhotoDialog::create()
{
    auto* dialog = new PhotoDialog();
    // Autoreleased before init, so a dialog whose init fails is left to the pool and needs no
    // delete.
    dialog->autorelease();
    return dialog->init(kLayoutFile) ? dialog : nullptr;
}

PhotoDialog* PhotoDialog::showDialog(engine::Node* parent, int i)
{
    PhotoDialog* dialog = create();
    if (!dialog || !parent)
        return nullptr;
    dialog->setName("photoDialog");
    dialog->initWithIndex(i);
    parent->addChild(dialog, kZOrder);
    dialog->show(2);
    return dialog;
}

// Looked up by name on each call, so the delayed callbacks need not hold a pointer to it. Null
// also when the node is not a Sprite.
engine::Sprite* PhotoDialog::largePhoto() const
{
    TGLayerJson* layout = getLayerJson();
    return layout ? dynamic_cast<engine::Sprite*>(layout->getSubNode("photo")) : nullptr;
}

void PhotoDialog::initWithIndex(int i)
{
    photoIndex = i;
    TGLayerJson* layout = getLayerJson();
    if (!layout)
        return;
    // Frames count from 1 and the vector from 0, so frame 3 reads entry 2. A frame out of range
    // gives 0, which existingPhotoPath turns into "", and the default picture is shown.
    const int w = i >= 1 && i <= PUtils::kWallFrames ? PUtils::getWallUsedPhotoVector()[size_t(i - 1)] : 0;
    if (engine::Sprite* photo = largePhoto()) {
        if (TGBase* base = TGBase::convertToTGBase(photo))
            base->setUserTag(float(w));
        // Measured before show changes the texture and the scales, so the saved photo and the
        // default picture are fitted to the same box.
        const engine::Size box = PhotoPicture::displayedSize(photo);
        const std::string file = PhotoPicture::existingPhotoPath(w);
        _showsDefault = file.empty() || !PhotoPicture::show(photo, file, box);
        if (_showsDefault)
            PhotoPicture::show(photo, defaultFramePicture(i), box);
    }

    albumCount = 0;
    const std::vector<int> album = PUtils::getSavedPhotoSequence();
    for (int k = 1; k <= PUtils::kAlbumSlots; ++k) {
        engine::Node* slot = layout->getSubNode(numbered("photo_small%02i", k));
        const int s = album[size_t(k - 1)];
        const std::string file = PhotoPicture::existingPhotoPath(s);
        // A slot without a photo that can be shown is passed over, so albumCount counts the
        // sprites made here, not the numbers saved.
        if (!slot || file.empty() || !slot->getParent())
            continue;
        TGSprite* small = TGSprite::create();
        if (!small || !PhotoPicture::show(small, file, PhotoPicture::displayedSize(slot)))
            continue;
        ++albumCount;
        small->setName(numbered("album_photo%02i", k));
        small->setPosition(slot->getPosition());
        small->setMoveAble(true);
        small->noClickMoveEffect();
        small->setTouchSwallowsTouches(true);
        small->setUserTag(float(s));
        // Returning false refuses the touch while another photo is moving. The sprite is captured
        // as a plain pointer because it holds this callback itself; a RefPtr would make a cycle.
        small->setOnTouchAble([this, small](engine::Node*, TGTouchEvent*) {
            if (isChanging)
                return false;
            small->setLocalZOrder(kDraggedZOrder);
            return true;
        });
        small->setOnTouchEnded([this](engine::Node* node, TGTouchEvent* event) { onPhotosTouchEnded(node, event); });
        slot->getParent()->addChild(small, slot->getLocalZOrder());
        // Saved only once the sprite has its slot's position and z-order, because a rejected drop
        // and finishSwap bring it back to these values.
        small->saveCurrentPosition();
        small->saveCurrentScale();
        small->saveCurrentZOrder();
    }
    setVisibleIfPresent(layout, "tip_bg", albumCount == 0);
    setVisibleIfPresent(layout, "tip", albumCount == 0);
    setVisibleIfPresent(layout, "photo_bg_small", albumCount > 0);
}

void PhotoDialog::onDialogShown()
{
    FBModalDialog::onDialogShown();
    runAction(engine::Sequence::create(engine::DelayTime::create(kFirstSoundSeconds),
                                       engine::CallFunc::create([this] { playSound(); })));
    // The repeat waits before it plays, so the hints come about 1, 15, 30 and 45 seconds after the
    // dialog is shown.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kSoundRepeatSeconds), engine::CallFunc::create([this] { playSound(); }))));
}

void PhotoDialog::playSound() { Common::sound->play(albumCount >= 1 ? "P002:drag_photo" : "P002:add_photo"); }

void PhotoDialog::onPhotosTouchEnded(engine::Node* node, TGTouchEvent* event)
{
    auto* small = dynamic_cast<TGSprite*>(node);
    if (isChanging || !small || !event)
        return;
    if (!event->isClick()) {
        small->stopAllActions();
        TGLayerJson* layout = getLayerJson();
        engine::Node* area = layout ? layout->getSubNode("addPhotoLayer") : nullptr;
        // getBoundingBox is in the coordinates of the area's parent, so the photo's position goes
        // through world space to get there. The sprite's own position is tested, not the point of
        // the finger.
        const engine::Vec2 world = small->getParent()->convertToWorldSpace(small->getPosition());
        const bool inside = area && area->getParent() &&
                            area->getBoundingBox().containsPoint(area->getParent()->convertToNodeSpace(world));
        if (!inside) {
            isChanging = true;
            small->runAction(engine::Sequence::create(
                engine::MoveTo::create(kMoveSeconds, small->getSavedPosition()), engine::CallFunc::create([this, small] {
                    small->setLocalZOrder(small->getSavedZOrder());
                    isChanging = false;
                })));
            return;
        }
    }
    setPhotoIntoWall(small);
}

void PhotoDialog::setPhotoIntoWall(TGSprite* small)
{
    engine::Sprite* photo = largePhoto();
    if (!small || !photo || !photo->getParent() || !small->getParent())
        return;
    const engine::Vec2 target =
        small->getParent()->convertToNodeSpace(photo->getParent()->convertToWorldSpace(photo->getPosition()));
    isChanging = true;
    isChanged = true;
    small->setClickAble(false);
    small->setMoveAble(false);
    const int smallNumber = int(small->getUserTag());
    // The callbacks below hold this reference, so the sprite outlives removeFromParent even though
    // the running action belongs to it.
    engine::RefPtr<TGSprite> held(small);

    if (showsDefault()) {
        // Lowered before the move, so a hint sound during it already counts the photo as gone. The
        // swap further down leaves the count alone, since one album photo replaces another.
        --albumCount;
        small->runAction(engine::Sequence::create(
            engine::MoveTo::create(kMoveSeconds, target), engine::CallFunc::create([this, held, smallNumber] {
                // Stored first: whatever happens on the screen, the photo is on the wall.
                PUtils::savedWallPhotos(photoIndex, smallNumber);
                PUtils::removeSequenceNo(smallNumber);
                if (engine::Sprite* large = largePhoto()) {
                    PUtils::playParticelFromNodeCenter("setphoto.plist", large, 10);
                    PhotoPicture::show(large, PhotoPicture::existingPhotoPath(smallNumber),
                                       PhotoPicture::displayedSize(large));
                    if (TGBase* base = TGBase::convertToTGBase(large))
                        base->setUserTag(float(smallNumber));
                }
                // From here on the frame counts as filled, and the next photo takes the swap path.
                _showsDefault = false;
                held->removeFromParent();
                isChanging = false;
            })));
        return;
    }

    small->runAction(engine::Sequence::create(
        engine::MoveTo::create(kMoveSeconds, target), engine::CallFunc::create([this, held, smallNumber] {
            engine::Sprite* large = largePhoto();
            TGBase* largeBase = large ? TGBase::convertToTGBase(large) : nullptr;
            // Read before the tags are exchanged. With photo 7 on the wall and 3 in the album,
            // oldNumber is 7; afterwards the large sprite carries 3 and the small one 7.
            const int oldNumber = largeBase ? int(largeBase->getUserTag()) : 0;
            // The album and the wall change together: the small photo goes up, the old one down.
            PUtils::removeSequenceNo(smallNumber);
            PUtils::savedPhotoSequence(oldNumber);
            PUtils::savedWallPhotos(photoIndex, smallNumber);
            PUtils::playParticelFromNodeCenter("setphoto.plist", large, 10);
            const engine::Size smallBox = PhotoPicture::displayedSize(held.get());
            PhotoPicture::show(held.get(), PhotoPicture::existingPhotoPath(oldNumber), smallBox);
            held->setUserTag(float(oldNumber));
            PhotoPicture::show(large, PhotoPicture::existingPhotoPath(smallNumber), PhotoPicture::displayedSize(large));
            if (largeBase)
                largeBase->setUserTag(float(smallNumber));
            finishSwap(held.get());
        })));
}

void PhotoDialog::finishSwap(TGSprite* small)
{
    engine::RefPtr<TGSprite> held(small);
    // The small sprite now stands for the old photo but is still over the large one, so it
    // disappears for 0.2 s and then travels to its slot. Touch handling comes back and isChanging
    // falls only after it has arrived: 0.2 + 0.3 + 0.15 = 0.65 s in all.
    small->runAction(engine::Sequence::create(
        {engine::Hide::create(), engine::DelayTime::create(0.2f), engine::Show::create(),
         engine::MoveTo::create(kMoveSeconds, small->getSavedPosition()), engine::DelayTime::create(0.15f),
         engine::CallFunc::create([this, held] {
             held->setLocalZOrder(held->getSavedZOrder());
             held->setClickAble(true);
             held->setMoveAble(true);
             isChanging = false;
         })}));
}
