// PUtils: particle effects from the files in "particles/".
#include "game/scenes/PUtils.h"

#include "engine/media/ParticleSystem.h"
#include "game/platform/TGUtils.h"

namespace {

constexpr const char* kParticleFolder = "particles/";

} // namespace

// Rotation state shared by every call of playParticleForThreeFile: -1 means the first file is
// next, 1 the second and 2 the third.
int PUtils::s_prePlayParticleIndex = -1;

engine::ParticleSystem* PUtils::playParticle(const std::string& file, engine::Node* parent,
                                             const engine::Vec2& position, int zOrder, int tag)
{
    if (!parent)
        return nullptr;
    // The folder is stripped here and put back below, so "particles/a.plist" and "a.plist" both
    // load "particles/a.plist".
    std::string name = file;
    if (TGUtils::startWith(name, kParticleFolder))
        name.erase(0, std::string(kParticleFolder).size());
    engine::ParticleSystem* system = engine::ParticleSystem::create(kParticleFolder + name);
    if (!system)
        return nullptr;
    system->setPosition(position);
    system->setTag(tag);
    // The system leaves its parent once the effect has finished, so a caller must not rely on the
    // returned pointer after that.
    system->setAutoRemoveOnFinish(true);
    parent->addChild(system, zOrder);
    return system;
}

engine::ParticleSystem* PUtils::playParticelFromNodeCenter(const std::string& file, engine::Node* node, int zOrder,
                                                           int tag)
{
    if (!node)
        return nullptr;
    const engine::Size size = node->getContentSize();
    return playParticle(file, node, engine::Vec2(size.width / 2.0f, size.height / 2.0f), zOrder, tag);
}

void PUtils::showParticelFromNodeCenter(bool show, const std::string& file, engine::Node* node, int zOrder)
{
    if (!node)
        return;
    // The file string, exactly as passed, serves as the child's name, so repeated shows reuse one
    // effect instead of stacking new ones. Hiding keeps the child for the next show; a child that
    // is no longer there is created anew.
    engine::Node* child = node->getChildByName(file);
    if (!show) {
        if (child)
            child->setVisible(false);
        return;
    }
    if (!child) {
        child = playParticelFromNodeCenter(file, node, zOrder);
        if (!child)
            return;
        child->setName(file);
    }
    child->setVisible(true);
}

engine::ParticleSystem* PUtils::playParticleForThreeFile(const std::string& file1, const std::string& file2,
                                                         const std::string& file3, engine::Node* parent,
                                                         const engine::Vec2& position, int zOrder, int tag)
{
    // Successive calls give file1, file2, file3 and then file1 again. The index moves on before
    // playParticle runs, so a call that fails still uses up its turn.
    const std::string* file = &file1;
    switch (s_prePlayParticleIndex) {
    case 1:
        file = &file2;
        s_prePlayParticleIndex = 2;
        break;
    case 2:
        file = &file3;
        s_prePlayParticleIndex = -1;
        break;
    default:
        s_prePlayParticleIndex = 1;
        break;
    }
    return playParticle(*file, parent, position, zOrder, tag);
}
