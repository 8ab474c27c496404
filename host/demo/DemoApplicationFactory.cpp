// Until the game's application is linked, `frostlocks` plays a tour of the testbed scenes.

#include "host/testbed/TestbedApplication.h"

namespace engine {

std::unique_ptr<Application> createApplication()
{
    return host::TestbedApplication::createTour();
}

} // namespace engine
