#pragma once
// The wire to the device side: numbered actions with one text argument. A real device speaks it
// over JNI; the desktop host serves it itself. With no transport installed the device side is
// missing: void actions do nothing and text actions answer "".

#include <memory>
#include <string>

class BridgeTransport {
public:
    virtual ~BridgeTransport() = default;

    virtual void actionVoid(int actionId, const std::string& text) = 0;
    virtual void actionVoidCallback(int actionId, int value, const std::string& text) = 0;
    virtual std::string actionRetString(int actionId, const std::string& text) = 0;

    // The installed transport, or null.
    static BridgeTransport* current();
    // Replaces the installed transport (null removes it).
    static void install(std::unique_ptr<BridgeTransport> transport);
};
