/*
 * Keeps the one installed transport; installing another destroys the old one, so a pointer from
 * current() must not be kept.
 */
#include "game/platform/BridgeTransport.h"

namespace {
std::unique_ptr<BridgeTransport>& slot()
{
    static std::unique_ptr<BridgeTransport> transport;
    return transport;
}
} // namespace

BridgeTransport* BridgeTransport::current() { return slot().get(); }

void BridgeTransport::install(std::unique_ptr<BridgeTransport> transport) { slot() = std::move(transport); }
