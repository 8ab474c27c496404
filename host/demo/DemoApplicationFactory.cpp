// Until the game's application is linked, `frostlocks` opens the salon chair of the testbed: the
// customer with her nine hair parts and the scissors, grow spray, irons, dyes and sprays. When
// that scene is missing it tours every testbed scene instead.

#include "host/testbed/TestbedApplication.h"
#include "host/testbed/TestbedRegistry.h"

namespace engine {

std::unique_ptr<Application> createApplication()
{
    if (host::TestbedRegistry::getInstance().find("hair"))
        return std::make_unique<host::TestbedApplication>("hair");
    return host::TestbedApplication::createTour();
}

} // namespace engine
