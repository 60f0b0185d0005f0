/*
 * Reopens each loaded object whose name contains "_dri.so" with RTLD_NOLOAD and RTLD_NODELETE, so
 * no later dlclose unmaps it.
 */
#include "tools/replay/pin_gl_driver.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

void pinGlDriver()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
