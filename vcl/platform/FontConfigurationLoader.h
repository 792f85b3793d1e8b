#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own, started before the
// application connects to the display: reading it takes more than half as long as
// connecting, and needs nothing of the display, so the two overlap. Where Qt's text goes through no
// fontconfig there is nothing to read and no thread.
class FontConfigurationLoader
{
public:
    FontConfigurationLoader();
    ~FontConfigurationLoader();
    FontConfigurationLoader(const FontConfigurationLoader &) = delete;
    FontConfigurationLoader &operator=(const FontConfigurationLoader &) = delete;

    // Returns once the configuration is read, so that Qt's first font does not read it again.
    void wait();

private:
    std::thread m_thread;
};
