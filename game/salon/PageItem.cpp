/*
 * Builds a page of tool buttons by sorting the layout page's children on the last letter of their
 * names. Shadows and decorations are cloned, a button is made from its layout child, and a tool's
 * particle is moved out of the layout for good. Shadows are paired with their buttons in a second
 * pass.
 */
#include "game/salon/PageItem.h"

#include <map>
#include <string>

#include "engine/media/ParticleSystem.h"
#include "game/salon/ToolItem.h"
#include "game/salon/ToolScrollView.h"

namespace {

bool endsWith(const std::string& text, char last)
{
    return !text.empty() && text.back() == last;
}

// Null when the node is not a TGBase or cannot be cloned; the caller then leaves that child out of
// the page.
engine::Node* cloneOf(engine::Node* node)
{
    TGBase* base = TGBase::convertToTGBase(node);
    TGBase* copy = base ? base->clone(false, true) : nullptr;
    return copy ? copy->nodeInstance() : nullptr;
}

} // namespace

PageItem* PageItem::create(int pageNo, engine::Node* layoutPage, ToolScrollView* picker)
{
    auto* page = new PageItem();
    if (!page->init(pageNo, layoutPage, picker)) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

bool PageItem::init(int pageNo, engine::Node* layoutPage, ToolScrollView* picker)
{
    if (!layoutPage || !TGLayer::init())
        return false;
    _itemPageNo = pageNo;
    setContentSize(engine::Size(kWidth, kHeight));
    setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    setName(layoutPage->getName());
    if (picker)
        Attach(picker);
    initChildTool(layoutPage, picker);
    return true;
}

void PageItem::initChildTool(engine::Node* layoutPage, ToolScrollView* picker)
{
    std::map<std::string, engine::Node*> shadows;
    // The children are copied, so the list may be read while the page fills.
    const std::vector<engine::Node*> children(layoutPage->getChildren().begin(), layoutPage->getChildren().end());
    for (engine::Node* child : children) {
        const std::string name = child->getName();
        if (endsWith(name, 's')) {
            if (engine::Node* shadow = cloneOf(child)) {
                addChild(shadow, child->getLocalZOrder());
                // Stored under the tool key, so "tool_21s" is found later as "tool_21".
                shadows[name.substr(0, name.size() - 1)] = shadow;
            }
            continue;
        }
        if (endsWith(name, 'a')) {
            if (engine::Node* decoration = cloneOf(child))
                addChild(decoration, child->getLocalZOrder());
            continue;
        }
        // The particle child moves into the tool rather than into the tool's picture.
        engine::RefPtr<engine::ParticleSystem> particle(
            dynamic_cast<engine::ParticleSystem*>(child->getChildByName(name + "_particle")));
        // This happens before ToolItem::create, which clones the child for its picture. The
        // reference keeps the particle alive until the tool adopts it.
        if (particle)
            particle->removeFromParent();
        ToolItem* tool = ToolItem::create(name, _itemPageNo, child);
        if (!tool)
            continue;
        tool->setPosition(child->getPosition());
        tool->setPageItemPosition(child->getPosition());
        // The picker is attached before the page because ToolItem reads the picker as observer 0
        // and the page as observer 1.
        if (picker)
            tool->Attach(picker);
        tool->Attach(this);
        if (particle) {
            tool->addChild(particle.get(), kParticleZOrder);
            particle->setVisible(false);
            tool->setChildParticle(particle.get());
        }
        addChild(tool, child->getLocalZOrder());
        // Comes after addChild, so that the saved z-order, which flyBackIntoPage puts back, is the
        // one the button has in this page.
        tool->saveCurrentProperties();
        _tools.push_back(tool);
        // Keeps the button alive while it is carried on the scene, when the page is not its
        // parent.
        _held.emplace_back(tool);
    }
    // Runs after the loop because the layout may list a shadow after its tool. A tool without a
    // shadow is left as it is.
    for (ToolItem* tool : _tools) {
        const auto shadow = shadows.find(tool->getToolKey());
        if (shadow != shadows.end())
            tool->setShadowSp(shadow->second);
    }
}
