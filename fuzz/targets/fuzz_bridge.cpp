// Texts that cross the bridge: answers the device side sends in (any code, any action number,
// any text), and the action texts the desktop device side takes apart (addresses, mail fields).
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "fuzz/support/FuzzSupport.h"
#include "game/platform/TGUtils.h"
#include "host/device/DesktopDevice.h"

namespace {

// Action numbers the game answers by itself with something other than a text: ending the
// director and the sound layer's pause and resume are not the texts' business here.
bool isTextAnswer(int actionId) { return actionId != 16 && actionId != 76 && actionId != 94 && actionId != 95; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    static const bool ready = [] {
        fuzzsupport::headlessGl();
        return true;
    }();
    (void)ready;
    if (size < 2)
        return 0;
    const int code = int(int8_t(data[0]));
    const int actionId = int(data[1]);
    const std::string text = fuzzsupport::text(data + 2, size - 2);

    size_t answers = 0;
    TGUtils::callaction_void_callback(actionId, 0, "", [&answers](int, const std::string& answer) {
        answers += answer.size();
    });
    if (isTextAnswer(actionId))
        TGUtils::cppcallback(code, text, actionId);
    engine::Director::getInstance().getScheduler()->update(1.0f / 60.0f);
    TGUtils::clearActionCallback();
    engine::Director::getInstance().getScheduler()->update(1.0f / 60.0f);

    (void)host::DesktopDevice::openerCommand(text);
    (void)host::DesktopDevice::mailtoAddress(text);
    fuzzsupport::endFrame();
    return 0;
}
