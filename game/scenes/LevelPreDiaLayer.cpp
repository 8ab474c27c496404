/*
 * Builds a layout, finds its text label, fills it with the wish of one level and fades the bubble
 * out on request. The stored level is used twice, for the text in initShowInfo() and for the voice
 * once the enter transition has ended, so initShowInfo() has to come before that moment.
 */
#include "game/scenes/LevelPreDiaLayer.h"

#include "engine/actions/Actions.h"
#include "engine/media/Label.h"
#include "game/data/Common.h"
#include "game/data/FontsSingle.h"
#include "game/data/SoundTemplate.h"
#include "game/layout/TGLayerJson.h"

LevelPreDiaLayer* LevelPreDiaLayer::create()
{
    auto* layer = new LevelPreDiaLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LevelPreDiaLayer::init()
{
    if (!Layer::init())
        return false;
    setName("levelRequest");
    _layout = TGLayerJson::create(kLayoutFile);
    if (_layout) {
        addChild(_layout);
        scanNode(_layout);
    }
    return true;
}

void LevelPreDiaLayer::scanNode(engine::Node* node)
{
    // The first matching label ends the whole walk, since every later call returns here.
    if (!node || _text)
        return;
    visitNode(node, node->getName());
    for (engine::Node* child : node->getChildren())
        scanNode(child);
}

void LevelPreDiaLayer::visitNode(engine::Node* node, const std::string& name)
{
    if (name == kTextName && !_text)
        _text = dynamic_cast<engine::Label*>(node);
}

std::string LevelPreDiaLayer::textId(int level)
{
    char id[40];
    std::snprintf(id, sizeof id, "fid_p002_dialog_%03d", level);
    return id;
}

std::string LevelPreDiaLayer::voiceKey(int level)
{
    char key[40];
    std::snprintf(key, sizeof key, "P003:level%03d", level);
    return key;
}

void LevelPreDiaLayer::initShowInfo(int level)
{
    _level = level;
    if (_text)
        _text->setString(FontsSingle::getInstance()->getValueFromFontsTemplate(textId(level)));
}

void LevelPreDiaLayer::onEnterTransitionDidFinish()
{
    Layer::onEnterTransitionDidFinish();
    // Before initShowInfo() the level is -1 and the key "P003:level-01"; a key without a sound
    // record plays nothing.
    if (ConfigDataTemplate<SoundTemplate>::Tem(voiceKey(_level)))
        Common::sound->play(voiceKey(_level));
}

void LevelPreDiaLayer::close()
{
    if (_closed)
        return;
    _closed = true;
    // The action keeps its own reference, so the layer survives a callback that drops it and
    // removeFromParent() still has a live object.
    engine::RefPtr<LevelPreDiaLayer> self(this);
    auto* done = engine::CallFunc::create([self] {
        if (self->_onClose)
            self->_onClose();
        self->removeFromParent();
    });
    if (_layout) {
        _layout->setCascadeOpacityEnabled(true);
        _layout->runAction(
            engine::Sequence::create(engine::EaseExponentialOut::create(engine::FadeOut::create(kFadeSeconds)), done));
    } else {
        // Without a layout there is nothing to fade, yet the callback and the removal still
        // happen.
        runAction(done);
    }
}
