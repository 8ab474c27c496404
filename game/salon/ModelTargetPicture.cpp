/*
 * Draws a level's look into an offscreen target: it dresses a temporary customer, hides her frame,
 * scales and shifts her, and reads the target back as an image.
 */
#include "game/salon/ModelTargetPicture.h"

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/RenderTarget.h"
#include "game/data/LevelTemplate.h"
#include "game/salon/Model.h"
#include "game/toolkit/TGSprite.h"

namespace ModelTargetPicture {

engine::Image render(int level)
{
    if (!ConfigDataTemplate<LevelTemplate>::Tem("Level" + std::to_string(level)))
        return {};
    const engine::RefPtr<Model> model(Model::createWithSkin(1));
    if (!model)
        return {};
    model->refreshModelObject(level, false);
    if (TGSprite* frame = model->getPicture("bg_frame"))
        frame->setVisible(false);
    model->setScale(kScale);
    // With the model anchored at its centre, this puts her point (111, 560) on the picture's lower
    // left corner. At scale 0.55 the 300 by 400 picture covers about 545 by 727 model units.
    model->setPosition((Model::kWidth / 2.0f - kLeft) * kScale, (Model::kHeight / 2.0f - kBottom) * kScale);

    engine::RenderTarget* target = engine::RenderTarget::create(kWidth, kHeight);
    if (!target)
        return {};
    target->beginWithClear(1, 1, 1, 1);
    model->visit(engine::Renderer::getInstance(), engine::AffineTransform::identity(), engine::kVisitTransformDirty);
    target->end();
    return target->newImage();
}

} // namespace ModelTargetPicture
