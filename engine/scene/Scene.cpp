/*
 * Sets up a scene's geometry from the director's visible size, which must therefore be known
 * before create() runs.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Create.h"
#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create()
{
    // The constructor is protected, so `new` has to happen inside this member.
    return finishCreate(new Scene(), [&](Scene* scene) { return scene->init(); });
}

bool Scene::init()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance().getVisibleSize());
    return true;
}

} // namespace engine
