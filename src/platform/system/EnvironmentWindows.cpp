/*
 * The name is looked up first because _putenv_s would overwrite an existing value.
 */
#include "platform/system/Environment.h"

#include <cstdlib>

namespace platform {

void SetEnvironmentDefault(const char* name, const char* value) {
    if (std::getenv(name) == nullptr) ::_putenv_s(name, value);
}

} // namespace platform
