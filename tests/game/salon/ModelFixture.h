#pragma once
// A customer model on a running scene, on the game's own layout and pictures, placed so that
// its space is the world space (the model is the size of the design screen).

#include <gtest/gtest.h>

#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/salon/Model.h"
#include "game/salon/SalonStage.h"

namespace salon_test {

class ModelStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        startStage();
        engine::Files::getInstance().setSearchPaths({""});
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        model = newModel();
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override
    {
        engine::Director::getInstance().end();
        engine::AutoreleasePool::getInstance().clear();
        engine::TextureCache::getInstance().removeAllTextures();
    }

    Model* newModel()
    {
        Model* made = Model::createWithSkin(1);
        if (made) {
            made->setPosition(Model::kWidth / 2.0f, Model::kHeight / 2.0f);
            scene->addChild(made);
        }
        return made;
    }

    Hair* part(const char* key) const { return model->getHairByKey(key); }
    engine::Node* node(const char* name) const { return model->getLayoutNode(name); }
    bool shown(const char* name) const { return node(name) && node(name)->isVisible(); }

    // Runs the engine clock in frames of 1/60 s.
    static void run(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f)
            engine::Director::getInstance().stepTime(1.0f / 60.0f);
    }

    engine::Scene* scene = nullptr;
    Model* model = nullptr;
};

} // namespace salon_test
