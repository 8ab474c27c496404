// TGUtils: particle effects placed on a parent node.
#include "game/platform/TGUtils.h"

#include "engine/media/ParticleSystem.h"
#include "game/toolkit/TGBase.h"

namespace {

// Where the centre of a node lies in its own space.
engine::Vec2 centreOf(const engine::Node* node)
{
    // A TGBase reports its own content rectangle, whose centre need not be half the content size.
    if (const TGBase* base = TGBase::convertToTGBase(node))
        return base->getContentRectInNode().center();
    const engine::Size size = node->getContentSize();
    return engine::Vec2(size.width / 2.0f, size.height / 2.0f);
}

} // namespace

// Returns null, with nothing added to the parent, when the parent is null or the effect cannot be
// created from the file.
engine::ParticleSystem* TGUtils::playParticle(const std::string& file, engine::Node* parent, int zOrder,
                                              bool autoRemove, bool centre, const engine::Vec2& position,
                                              float scale, float rotation)
{
    if (!parent)
        return nullptr;
    engine::ParticleSystem* system = engine::ParticleSystem::create(file);
    if (!system)
        return nullptr;
    system->setAutoRemoveOnFinish(autoRemove);
    // In both cases this is a point in the parent's space; position is ignored when centre is set.
    system->setPosition(centre ? centreOf(parent) : position);
    system->setScale(scale);
    system->setRotation(rotation);
    // The file name doubles as the child's name.
    parent->addChild(system, zOrder, file);
    return system;
}
