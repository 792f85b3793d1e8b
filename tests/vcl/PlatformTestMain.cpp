#include "PrivateTestFolders.h"

#include <QApplication>
#include <QByteArray>

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

extern char **environ;

namespace {

// The platform layer talks to X11 itself (properties, selections, the window manager's
// extents), which Qt's offscreen platform has none of: each run has an X server of its own.
class PrivateXServer
{
public:
    PrivateXServer() = default;
    PrivateXServer(const PrivateXServer &) = delete;
    PrivateXServer &operator=(const PrivateXServer &) = delete;

    ~PrivateXServer()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }

    // The display's name, or nothing when Xvfb did not start and name one in time.
    std::optional<std::string> start()
    {
        int ends[2];
        if (pipe(ends) != 0)
            return std::nullopt;
        const std::string fd = std::to_string(ends[1]);
        const char *arguments[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                                   "-noreset", nullptr};
        const int spawned = posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char **>(arguments), environ);
        close(ends[1]);
        std::optional<std::string> display;
        if (spawned == 0)
            display = readLine(ends[0]);
        else
            m_pid = 0;
        close(ends[0]);
        return display;
    }

private:
    static std::optional<std::string> readLine(int fd)
    {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        std::string line;
        while (line.empty() || line.back() != '\n') {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd readable{fd, POLLIN, 0};
            if (left <= 0 || poll(&readable, 1, int(left)) <= 0)
                return std::nullopt;
            char piece[16];
            const ssize_t got = read(fd, piece, sizeof piece);
            if (got <= 0)
                return std::nullopt;
            line.append(piece, std::size_t(got));
        }
        // Appended, not prepended: GCC 12 at -O3 takes a prepend for an overlapping copy.
        std::string display = ":";
        display.append(line, 0, line.size() - 1);
        return display;
    }

    pid_t m_pid = 0;
};

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests, as the build does to register them, needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    PrivateTestFolders folders;
    PrivateXServer server;
    const std::optional<std::string> display = server.start();
    if (!display) {
        std::fprintf(stderr, "Xvfb (Debian package xvfb) did not start\n");
        return 1;
    }
    qputenv("DISPLAY", QByteArray::fromStdString(*display));
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
