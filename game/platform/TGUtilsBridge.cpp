// TGUtils: the bridge to the device side. Requests go out as numbered actions through the
// installed transport; answers come back through cppcallback on the main thread.
#include "game/platform/TGUtils.h"

#include <deque>
#include <iterator>

#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "game/platform/BridgeTransport.h"

namespace {

// Sends numbered requests to the device side and routes what comes back. The callaction methods
// hand an action number and one text argument to the current transport; without a transport,
// requests are dropped and queries return an empty string. Incoming answers enter at cppcallback,
// which handles some itself and queues the rest in the shared state; onTimer later takes one off
// the queue and gives it to the single callback slot. The public request methods mainly pack their
// parameters into one string, joined with "," or "|", so the order of the fields is part of the
// contract with the device side.
constexpr const char* kMoreGameEvent = "kvMoreGameEvent";

struct PendingAnswer {
    int code;
    std::string text;
};

struct BridgeState {
    // The one slot for answers. A new request with a callback overwrites it, and a null callback
    // empties it.
    TGUtils::ActionCallback callback;
    // Action number of the latest request made with a callback. It stays set after the callback is
    // cleared.
    int lastCallbackType = 0;
    // Answers waiting for the next frame. Each answer is kept until its callback has run, so two
    // answers arriving in one frame both reach the callback.
    std::deque<PendingAnswer> pending;
    // Kept apart from the text so that an empty reply also counts as asked and is not requested
    // again.
    bool deviceTypeAsked = false;
    std::string deviceType;
    bool storeNameAsked = false;
    std::string storeName;
};

BridgeState& state()
{
    static BridgeState s;
    return s;
}

// A design-unit rectangle as device pixels "x,y,w,h".
std::string rectText(const engine::Rect& r)
{
    // int() cuts the fraction off each value, so 12.9 becomes 12. Origins go through the X and Y
    // conversions, which may add the viewport offset; sizes are only scaled.
    return std::to_string(int(TGUtils::design2RuntimeX(r.origin.x))) + "," +
           std::to_string(int(TGUtils::design2RuntimeY(r.origin.y))) + "," +
           std::to_string(int(TGUtils::design2RuntimeW(r.size.width))) + "," +
           std::to_string(int(TGUtils::design2RuntimeH(r.size.height)));
}

void postMoreGameEventLater(const char* text)
{
    // The lambda captures the bare pointer, not a copy of the text, so the text must still exist
    // when the delay of 0.1 s is over. The string literals passed by handleIncoming do.
    TGUtils::delayExecute(0.1f, [text] {
        engine::Director::getInstance().getEventDispatcher()->dispatchCustomEvent(kMoreGameEvent,
                                                                                  const_cast<char*>(text));
    });
}

// The incoming actions the game handles itself; false passes the answer to the callback slot.
bool handleIncoming(int actionId)
{
    // Returning true stops cppcallback there, so these action numbers never reach the callback
    // slot, even when a callback is waiting.
    switch (actionId) {
    case 16:
        engine::Director::getInstance().end();
        return true;
    case 68:
        postMoreGameEventLater("show");
        return true;
    case 69:
        postMoreGameEventLater("close");
        return true;
    case 70:
        postMoreGameEventLater("selected");
        return true;
    case 94:
        TGUtils::pauseGameSound();
        return true;
    case 76:
    case 95:
        TGUtils::resumeGameSound();
        return true;
    default:
        return false;
    }
}

} // namespace

void TGUtils::callaction_void(int actionId, const std::string& text)
{
    if (BridgeTransport* transport = BridgeTransport::current())
        transport->actionVoid(actionId, text);
}

void TGUtils::callaction_void_callback(int actionId, int value, const std::string& text, ActionCallback callback)
{
    // The slot is filled before the transport is called, because cppcallback discards an answer
    // when the slot is empty and the transport might answer during the call.
    state().callback = std::move(callback);
    state().lastCallbackType = actionId;
    if (BridgeTransport* transport = BridgeTransport::current())
        transport->actionVoidCallback(actionId, value, text);
}

std::string TGUtils::callaction_retstr(int actionId, const std::string& text)
{
    BridgeTransport* transport = BridgeTransport::current();
    return transport ? transport->actionRetString(actionId, text) : std::string();
}

int TGUtils::getLastActionCallbackType() { return state().lastCallbackType; }

void TGUtils::clearActionCallback() { state().callback = nullptr; }

bool TGUtils::hasActionCallback() { return bool(state().callback); }

// Order matters here: code 15 is tested first, whatever the action number, then action 56, then
// the actions the game handles itself. What remains is queued only if a callback is set; otherwise
// it is dropped.
void TGUtils::cppcallback(int code, const std::string& text, int actionId)
{
    if (code == 15) {
        engine::TextureCache::getInstance().removeUnusedTextures();
        return;
    }
    // The text is an event name and its data, split at the first comma: "evt,1,2" raises "evt"
    // with "1,2". A text with no comma, or with nothing before it, is ignored.
    if (actionId == 56) {
        const size_t comma = text.find(',');
        if (comma == std::string::npos || comma == 0)
            return;
        std::string data = text.substr(comma + 1);
        // The event gets a pointer into the local string, so listeners must copy the data if they
        // need it after the dispatch returns.
        engine::Director::getInstance().getEventDispatcher()->dispatchCustomEvent(text.substr(0, comma), data.data());
        return;
    }
    if (handleIncoming(actionId) || !state().callback)
        return;
    state().pending.push_back({code, text});
    // One onTimer run is scheduled for each queued answer, matching the one answer that a run
    // removes.
    getSharedTimer()->execute(0.0f, [] { getSharedTimer()->onTimer(0.0f); });
}

// Delivers at most one answer, the oldest. If the callback was cleared after the answer was
// queued, the answer is still removed but goes nowhere.
void TGUtilsTimer::onTimer(float)
{
    auto& s = state();
    if (s.pending.empty())
        return;
    // Taken off the queue before the callback runs, so an answer queued or delivered from inside
    // the callback cannot disturb or repeat this one.
    const PendingAnswer answer = std::move(s.pending.front());
    s.pending.pop_front();
    if (s.callback) {
        // The callback may replace itself; run a copy.
        const TGUtils::ActionCallback callback = s.callback;
        callback(answer.code, answer.text);
    }
}

std::string TGUtils::javaActionRetString(int) { return ""; }

void TGUtils::openURL(const std::string& address) { callaction_void(1, address); }

void TGUtils::sendEMail(const std::string& address, const std::string& subject, const std::string& body,
                        const std::string& attachmentPath)
{
    // Trailing empty fields are left out; a "|" inside a field (the share body ends with one)
    // stays.
    const std::string* fields[] = {&subject, &body, &attachmentPath};
    // Counts back from the last field to the last one that has text. With only a body "B" the
    // result is address + "||B": the empty subject keeps its place, and the attachment is left
    // out.
    size_t used = std::size(fields);
    while (used > 0 && fields[used - 1]->empty())
        --used;
    std::string text = address;
    for (size_t i = 0; i < used; ++i)
        text += "|" + *fields[i];
    callaction_void(2, text);
}

void TGUtils::showMessage(const std::string& title, const std::string& text)
{
    // With an empty title there is no "|" in the argument. The null callback also clears a
    // callback left by an earlier request.
    callaction_void_callback(7, -1, title.empty() ? text : title + "|" + text, nullptr);
}

void TGUtils::showMessage3Button(int value, const std::string& title, const std::string& text,
                                 const std::string& button1, const std::string& button2, const std::string& button3,
                                 ActionCallback callback)
{
    // Title, text and first button are always sent, even when empty; the other buttons add a field
    // only when they have a label. "T", "Q", "Yes", "No" and an empty third label give
    // "T|Q|Yes|No".
    std::string argument = title + "|" + text + "|" + button1;
    if (!button2.empty())
        argument += "|" + button2;
    if (!button3.empty())
        argument += "|" + button3;
    callaction_void_callback(27, value, argument, std::move(callback));
}

void TGUtils::sharePhoto(const std::string& picturePath, const std::string& text, const std::string& applicationId)
{
    facebookUploadPhoto(picturePath, text, applicationId);
}

void TGUtils::facebookUploadPhoto(const std::string& picturePath, const std::string& text,
                                  const std::string& applicationId)
{
    // The application id goes first in the argument although it is the last parameter.
    callaction_void(8, applicationId + "|" + picturePath + "|" + text);
}

void TGUtils::showMoreGameButton(float x, float y, float width, float height, const std::string& appId,
                                 const std::string& searchLink, int alignment, char alignCode)
{
    // Positions and sizes travel in device pixels; -1 keeps the device side's default.
    const int px = x == -1.0f ? -1 : int(design2RuntimeX(x, alignment));
    const int py = y == -1.0f ? -1 : int(design2RuntimeY(y, alignment));
    // At scale 2 with no viewport offset, x 10, y -1, width 50, height 20 and code 'L' give
    // "20,-1,100,40,L," followed by the id and the link. Only the position depends on the
    // alignment. std::string(1, alignCode) sends the character itself; std::to_string would send
    // its number.
    const std::string text = std::to_string(px) + "," + std::to_string(py) + "," +
                             std::to_string(int(design2RuntimeW(width))) + "," +
                             std::to_string(int(design2RuntimeH(height))) + "," + std::string(1, alignCode) + "," +
                             appId + "," + searchLink;
    callaction_void(19, text);
}

void TGUtils::hideMoreGameButton() { callaction_void(20, ""); }

void TGUtils::updateMoreGameData(const std::string& text, bool flag, const std::string& appId)
{
    callaction_void(21, text + "," + (flag ? "1" : "0") + "," + appId);
}

void TGUtils::checkRatingOnStartup(const std::string& title, const std::string& text, const std::string& storeLink,
                                   bool flag)
{
    callaction_void(22, title + "," + text + "," + storeLink + "," + (flag ? "1" : "0"));
}

void TGUtils::promptForRating(const std::string& title, const std::string& text, const std::string& storeLink,
                              bool flag)
{
    callaction_void(23, title + "," + text + "," + storeLink + "," + (flag ? "1" : "0"));
}

void TGUtils::showMoreGameDialog(const std::string& first, const std::string& second)
{
    callaction_void(25, first + "," + second);
}

void TGUtils::showAwardDialog(const std::string& appId, const std::string& address)
{
    callaction_void(29, appId + "|" + address);
}

void TGUtils::showForParentDialog(const std::string& appId, const std::string& address)
{
    callaction_void(63, appId + "|" + address);
}

void TGUtils::setMoreGameEventCallbackEnabled() { callaction_void(89, ""); }

// Only the exact reply "0" means disabled. An empty reply, which is also what comes back without a
// transport, counts as enabled.
bool TGUtils::isMoreGameEnabled() { return callaction_retstr(79, "") != "0"; }

void TGUtils::umengEvent(const std::string& name, const std::vector<std::string>& parameters)
{
    // The name comes first, then each parameter after a comma: "buy" with "coin" and "3" becomes
    // "buy,coin,3". Without parameters the name is sent alone.
    std::string text = name;
    for (const auto& parameter : parameters)
        text += "," + parameter;
    callaction_void(43, text);
}

void TGUtils::umengEvent0(const std::string& name) { umengEvent(name, {}); }

void TGUtils::umengEvent1(const std::string& name, const std::string& parameter) { umengEvent(name, {parameter}); }

void TGUtils::playVideo(const std::string& videoFile, ActionCallback callback, const std::string& text,
                        const engine::Rect& first, const engine::Rect& second)
{
    // Four fields separated by "|", with the rectangles using commas inside their own fields. The
    // video name and the text must not contain "|" if the fields are to stay apart.
    callaction_void_callback(90, 0, videoFile + "|" + text + "|" + rectText(first) + "|" + rectText(second),
                             std::move(callback));
}

std::string TGUtils::getLocalizedString(const std::string& key) { return callaction_retstr(114, key); }

std::string TGUtils::getAppVersion() { return callaction_retstr(18, ""); }

std::string TGUtils::getTemporaryFolderPath() { return callaction_retstr(40, ""); }

// Asks the device side on the first call and repeats that reply, even an empty one, until
// resetBridgeCaches runs.
std::string TGUtils::getPlatformStoreName()
{
    auto& s = state();
    if (!s.storeNameAsked) {
        s.storeName = callaction_retstr(78, "");
        s.storeNameAsked = true;
    }
    return s.storeName;
}

std::string TGUtils::getDeviceType()
{
    auto& s = state();
    if (!s.deviceTypeAsked) {
        s.deviceType = callaction_retstr(33, "");
        s.deviceTypeAsked = true;
    }
    return s.deviceType;
}

// Makes the next calls of getDeviceType and getPlatformStoreName ask again. The callback slot and
// the queued answers are left alone.
void TGUtils::resetBridgeCaches()
{
    auto& s = state();
    s.deviceTypeAsked = false;
    s.deviceType.clear();
    s.storeNameAsked = false;
    s.storeName.clear();
}
