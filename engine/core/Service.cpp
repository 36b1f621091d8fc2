/*
 * Logs the use of a service while no Engine is installed, once per type name.
 */
#include "engine/core/Service.h"

namespace engine::detail {

void reportMissingService(const char* name) {
    logOnce(LogLevel::Error, "engine", std::string("no-engine:") + name,
            std::string("an engine service was used with no Engine running: ") + name);
}

}  // namespace engine::detail
