/*
 * Runs fontconfig's FcInit on a thread of its own; wait, which the destructor also calls, joins
 * it.
 */
#include "FontConfigurationLoader.h"

#ifdef VCL_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

FontConfigurationLoader::FontConfigurationLoader()
{
#ifdef VCL_HAS_FONTCONFIG
    m_thread = std::thread([] { FcInit(); });
#endif
}

FontConfigurationLoader::~FontConfigurationLoader()
{
    // Destroying a std::thread that is still joinable would end the program.
    wait();
}

void FontConfigurationLoader::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
