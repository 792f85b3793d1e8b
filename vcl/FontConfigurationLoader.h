#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own, started before the
// application connects to the display. Reading it is the larger part of putting up the
// first line of text, and it needs nothing of the display, so the two overlap. Where the
// text of Qt goes through no fontconfig there is nothing to read and no thread.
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
