#include "FontConfigurationLoader.h"

#ifdef VCL_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <system_error>

FontConfigurationLoader::FontConfigurationLoader()
{
#ifdef VCL_HAS_FONTCONFIG
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (const std::system_error &) {
        // No thread to be had (too many of the user's are running): read it here instead.
        FcInit();
    }
#endif
}

FontConfigurationLoader::~FontConfigurationLoader()
{
    wait();
}

void FontConfigurationLoader::wait()
{
    if (!m_thread.joinable())
        return;
    m_thread.join();
#ifdef __GLIBC__
    // Reading the configuration leaves whole free pages in the thread's own malloc arena,
    // which no later allocation of the main thread fills: 50 KiB, handed back in 50 µs.
    malloc_trim(0);
#endif
}
