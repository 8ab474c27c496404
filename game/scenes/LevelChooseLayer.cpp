/*
 * Builds the paged level list from a layout, decides which levels are open, and starts the chosen
 * one. init scans the node tree first, because the lock state, the starting page and the pulsing
 * button all work on what the scan collected. Once the dialog is up, onDialogShown plays the
 * effect of newly opened levels and, on the first showing in a run, sweeps the pages back to the
 * first. The stored stars decide what is open, while the stored front level decides the page and
 * the pulse.
 */
#include "game/scenes/LevelChooseLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Sprite.h"
#include "game/data/Common.h"
#include "game/layout/TGLayerJson.h"
#include "game/scenes/Loading.h"
#include "game/scenes/PUtils.h"
#include "game/toolkit/TGBase.h"
#include "game/toolkit/TGScrollLayer.h"

// Shared by all lists of a run. init only reads it to park the list on the last page;
// onDialogShown clears it when the sweep really starts.
bool LevelChooseLayer::s_firstLevelListEntry = true;

namespace {

std::string numbered(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

engine::Node* childNamed(engine::Node* node, const std::string& name)
{
    return node ? node->getChildByName(name) : nullptr;
}

int nowGameLevel() { return engine::Settings::getInstance().getIntegerForKey("nowGameLevel", 1); }

} // namespace

LevelChooseLayer* LevelChooseLayer::create()
{
    auto* list = new LevelChooseLayer();
    list->autorelease();
    return list->init() ? list : nullptr;
}

// The result counts from 1, while showPage counts from 0, so init subtracts one: level 8 gives
// page 2 and shows index 1.
int LevelChooseLayer::startingPage(int now)
{
    if (now >= 7 && now <= 12)
        return 2;
    if (now > 12)
        return 3;
    return 1;
}

// The sweep runs at 800 units a second within limits, and the direction does not matter: 960 units
// take 1.2 seconds, 100 units are raised to 0.3, and 2000 units are held at 1.5.
float LevelChooseLayer::sweepSeconds(float distance) { return std::clamp(std::fabs(distance) / 800.0f, 0.3f, 1.5f); }

bool LevelChooseLayer::init()
{
    if (!FBModalDialog::init(kLayoutFile))
        return false;
    setName("levelList");
    scanNode(getLayerJson());
    initLevesInfo();
    if (_pageLayer) {
        _pageLayer->showPage(startingPage(nowGameLevel()) - 1, false, false);
        updatePagesLogo();
        // On the first entry the last page replaces the starting page just set, so that the sweep
        // in onDialogShown has a way to travel.
        if (s_firstLevelListEntry) {
            _pageLayer->showPage(kPages - 1, false, false);
            updatePagesLogo();
        }
    }
    const int now = nowGameLevel();
    const auto pulsing = _levels.find(now);
    // The stored front level can lack a button in the layout, or lie beyond the last level; then
    // nothing pulses.
    if (now <= kLevels && pulsing != _levels.end() && pulsing->second.button) {
        engine::Node* button = pulsing->second.button;
        // An endless action cannot be a step of a sequence, because the sequence would need its
        // length, so the callback starts it separately after the first 0.8 seconds. The button
        // runs the sequence itself, so it still exists when the callback uses it. Both actions
        // carry kPulseTag, so either can be found by the same tag.
        auto* pulse = engine::Sequence::create(
            engine::EaseBackOut::create(engine::ScaleTo::create(0.8f, 1.0f)), engine::CallFunc::create([button] {
                auto* forever = engine::RepeatForever::create(
                    engine::Sequence::create(engine::ScaleTo::create(0.8f, 1.1f), engine::ScaleTo::create(0.8f, 1.0f)));
                forever->setTag(kPulseTag);
                button->runAction(forever);
            }));
        pulse->setTag(kPulseTag);
        button->runAction(pulse);
    }
    return true;
}

// Visits a node before its children. The children are copied first, so a visit that changes the
// child list cannot upset the loop.
void LevelChooseLayer::scanNode(engine::Node* node)
{
    if (!node)
        return;
    visitNode(node, node->getName());
    for (engine::Node* child : std::vector<engine::Node*>(node->getChildren().begin(), node->getChildren().end()))
        scanNode(child);
}

// Only two names matter: "Scene" supplies the page marks and "PageView_1" the list with its level
// buttons. The marks are collected in page order because updatePagesLogo takes entry i as page i +
// 1.
void LevelChooseLayer::visitNode(engine::Node* node, const std::string& name)
{
    if (name == "Scene") {
        _pageMarks.clear();
        for (int p = 1; p <= kPages; ++p)
            if (auto* mark = dynamic_cast<engine::Sprite*>(childNamed(node, numbered("page_%d", p))))
                _pageMarks.push_back(mark);
        return;
    }
    if (name != "PageView_1")
        return;
    _pageLayer = dynamic_cast<TGScrollLayer*>(node);
    if (_pageLayer)
        _pageLayer->setOnTouchEnded([this](engine::Node* n, TGTouchEvent* e) { touchEventMoveEnded(n, e); });
    for (int p = 1; p <= kPages; ++p) {
        engine::Node* page = childNamed(node, numbered("page%02d", p));
        // Level numbers run on across the pages: with six levels a page, page 2 would read levels
        // 7 to 12. A missing page arrives as null and yields no buttons.
        for (int i = kLevelsPerPage * (p - 1) + 1; i <= kLevelsPerPage * p; ++i)
            readLevelButton(page, i);
    }
}

// The first button found for a level is kept and later ones are ignored. The target, star
// background and stars may be null, so their users check them.
void LevelChooseLayer::readLevelButton(engine::Node* page, int level)
{
    engine::Node* button = childNamed(page, numbered("leve%02d", level));
    if (!button || _levels.count(level))
        return;
    LevelInfo info;
    info.level = level;
    info.button = button;
    info.target = childNamed(button, "target");
    info.starBg = childNamed(button, "star_bg");
    for (int s = 0; s < 3; ++s)
        info.stars[s] = childNamed(button, numbered("star%d", s + 1));
    _levels.emplace(level, info);
}

// Walks the levels in the map's key order and closes everything after the first level without a
// star. With 3, 1 and 0 stars on levels 1 to 3, those three are open and level 4 onwards is
// closed.
void LevelChooseLayer::initLevesInfo()
{
    bool closed = false;
    for (auto& [level, info] : _levels) {
        TGBase* base = TGBase::convertToTGBase(info.button);
        if (closed) {
            info.open = false;
            engine::Sprite* gray = engine::Sprite::create(kGrayFrame);
            if (gray) {
                gray->setName(kGrayFrameName);
                const engine::Size size = info.button->getContentSize();
                gray->setPosition(engine::Vec2(size.width / 2, size.height / 2));
                // One step above the target picture, so the gray frame covers it. Without a target
                // it gets z-order 1.
                info.button->addChild(gray, (info.target ? info.target->getLocalZOrder() : 0) + 1);
            }
            if (base)
                base->setOnClick(nullptr);
            continue;
        }
        info.open = true;
        const int stars = PUtils::getGameLevelStar(level);
        for (int s = 0; s < 3; ++s)
            if (info.stars[s])
                info.stars[s]->setVisible(s < stars);
        if (base) {
            base->setOnClick([this](engine::Node* n, TGTouchEvent* e) { touchEventClick(n, e); });
            // Touches are let through, so a drag that begins on a button can still reach the page
            // list.
            base->setTouchSwallowsTouches(false);
        }
        // This takes effect from the next level on, which is why the first unfinished level itself
        // stays open.
        closed = stars < 1;
    }
}

void LevelChooseLayer::updatePagesLogo()
{
    if (!_pageLayer)
        return;
    _markedPage = std::clamp(int(std::lround(_pageLayer->getCurrentPage())) + 1, 1, kPages);
    for (size_t i = 0; i < _pageMarks.size(); ++i)
        _pageMarks[i]->setTexture(int(i) + 1 == _markedPage ? kPageChosen : kPage);
}

void LevelChooseLayer::touchEventMoveEnded(engine::Node*, TGTouchEvent*)
{
    // One step later, once the page has settled on its place.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.0f),
                                       engine::CallFunc::create([this] { updatePagesLogo(); })));
}

// Finds the level by its button node; a closed level is passed over even if a click arrives.
void LevelChooseLayer::touchEventClick(engine::Node* node, TGTouchEvent*)
{
    for (auto& [level, info] : _levels)
        if (info.button == node && info.open) {
            onBtnLevel(&info);
            return;
        }
}

void LevelChooseLayer::onBtnLevel(LevelInfo* info)
{
    Common::sound->play("Common:button");
    if (info->target)
        PUtils::playParticelFromNodeCenter("click.plist", info->target, 10);
    // The scene switch hands the number on; it outlives this dialog.
    static int s_levelData[kLevels + 1];
    s_levelData[std::clamp(info->level, 0, kLevels)] = info->level;
    // Scene 6 is GameNumberCustomer, so a level starts with the customer's arrival. Only the slot
    // index is clamped; the number passed on is the level itself.
    Loading::gotoScene(6, &s_levelData[std::clamp(info->level, 0, kLevels)]);
}

void LevelChooseLayer::onDialogShown()
{
    FBModalDialog::onDialogShown();
    auto& settings = engine::Settings::getInstance();
    // CompleteDialog::storeProgress sets these flags when a win opens a level. Each one is cleared
    // and flushed as soon as its effect has started, so it plays once, even across runs.
    for (auto& [level, info] : _levels) {
        const std::string key = numbered("new_level%i", level);
        if (!settings.getBoolForKey(key, false))
            continue;
        Common::sound->play("Common:new");
        if (info.target)
            PUtils::playParticelFromNodeCenter("new.plist", info.target, 10);
        settings.setBoolForKey(key, false);
        settings.flush();
    }
    if (!s_firstLevelListEntry || !_pageLayer)
        return;
    s_firstLevelListEntry = false;
    const float target = _pageLayer->getMaxPosition();
    const float seconds = sweepSeconds(target - _pageLayer->getPositionX());
    // The list's own scrolling is paused so that it does not compete with the move action for the
    // position; the last callback resumes it before settling on the first page and updating the
    // marks.
    _pageLayer->pauseScroll();
    TGScrollLayer* pages = _pageLayer;
    pages->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.3f),
         engine::EaseOut::create(engine::MoveTo::create(seconds, engine::Vec2(target, pages->getPositionY())), 1.0f),
         engine::CallFunc::create([this, pages] {
             pages->resumeScroll();
             pages->showPage(0, false, false);
             updatePagesLogo();
         })}));
}
