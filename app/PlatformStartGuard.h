#pragma once

// When the application cannot reach a window system (no display, a display that is not
// there, a platform plugin that does not exist) Qt prints five lines ending in "Reinstalling
// the application may fix this problem", which it does not, and aborts, leaving a core.
// While a guard lives, Qt's messages are held back; if the start fails, one line says what
// is wrong and the program ends with status 1.
class PlatformStartGuard
{
public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    // The application is connected: the messages held are passed on, and Qt's handling of
    // messages is as before.
    void started();
    PlatformStartGuard(const PlatformStartGuard &) = delete;
    PlatformStartGuard &operator=(const PlatformStartGuard &) = delete;

private:
    bool m_holding = true;
};
