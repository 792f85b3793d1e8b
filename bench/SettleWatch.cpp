// Start-up as a user sees it: starts a program and watches a rectangle of the screen until
// it shows the picture it then keeps, apart from a blinking caret.
//
// Usage: settle_watch X Y WIDTH HEIGHT PROGRAM [ARGUMENT...]
//
// The rectangle is read with XGetImage as fast as the X server answers, from just before
// the program is started. A change between two pictures in a row that fits in a strip a few
// pixels wide is the caret's; any other change is the window still being drawn. The watch
// ends once no other change has come for a while, and prints the program's pid, the time of
// the first change (the window appears), the time of the last change that was not the
// caret's (the window is finished) and the number of pictures read. Times are in ms from the
// start. The program is then left running, for its settled memory to be read, until the
// watch's standard input ends; then it is sent SIGTERM and waited for, and the CPU time
// of all its threads is printed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// The caret blinks every 500 ms; with no other change for this long the window is finished.
constexpr std::chrono::milliseconds quiet{1500};
constexpr std::chrono::seconds timeout{30};
constexpr std::chrono::milliseconds stillBefore{300};
constexpr int caretWidth = 4;

struct Rect
{
    int x, y, width, height;
};

// The bounding box of the pixels that differ; width 0 when none does.
Rect difference(const std::vector<unsigned> &a, const std::vector<unsigned> &b, int width)
{
    int left = width, right = -1, top = -1, bottom = -1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        const int x = int(i % std::size_t(width));
        const int y = int(i / std::size_t(width));
        left = std::min(left, x);
        right = std::max(right, x);
        if (top < 0)
            top = y;
        bottom = y;
    }
    if (right < 0)
        return {0, 0, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
}

std::vector<unsigned> picture(Display *display, const Rect &area)
{
    XImage *image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, unsigned(area.width),
                              unsigned(area.height), AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "settle_watch: no picture of the screen\n");
        std::exit(2);
    }
    if (image->bits_per_pixel != 32) {
        std::fprintf(stderr, "settle_watch: the screen is not 32 bits a pixel\n");
        std::exit(2);
    }
    std::vector<unsigned> pixels(std::size_t(area.width) * std::size_t(area.height));
    for (int y = 0; y < area.height; ++y) {
        std::memcpy(pixels.data() + std::size_t(y) * std::size_t(area.width),
                    image->data + std::ptrdiff_t(y) * image->bytes_per_line, std::size_t(area.width) * 4);
    }
    XDestroyImage(image);
    return pixels;
}

// Ends the program and prints the CPU time all its threads used.
int stop(pid_t pid, int code)
{
    kill(pid, SIGTERM);
    rusage used{};
    wait4(pid, nullptr, 0, &used);
    const auto ms = [](const timeval &time) { return double(time.tv_sec) * 1000.0 + double(time.tv_usec) / 1000.0; };
    std::printf("cpu %.1f ms\n", ms(used.ru_utime) + ms(used.ru_stime));
    return code;
}

double msSince(Clock::time_point start, Clock::time_point then)
{
    return std::chrono::duration<double, std::milli>(then - start).count();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: settle_watch X Y WIDTH HEIGHT PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const Rect area{std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4])};
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "settle_watch: cannot open the display\n");
        return 2;
    }
    // A window of an earlier run may still be going: the program starts on a still screen.
    std::vector<unsigned> last = picture(display, area);
    for (Clock::time_point still = Clock::now(); Clock::now() - still < stillBefore;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<unsigned> seen = picture(display, area);
        if (seen != last)
            still = Clock::now();
        last = std::move(seen);
    }

    const Clock::time_point start = Clock::now();
    // The program writes to the watch's standard error: its output ends with the watch's.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[5], &actions, nullptr, argv + 5, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        std::fprintf(stderr, "settle_watch: cannot start %s: %s\n", argv[5], std::strerror(error));
        return 2;
    }
    std::printf("pid %d\n", int(pid));
    std::fflush(stdout);

    Clock::time_point firstChange{};
    Clock::time_point lastChange{};
    int pictures = 0;
    for (Clock::time_point now = start; now - start < timeout; now = Clock::now()) {
        std::vector<unsigned> seen = picture(display, area);
        const Clock::time_point taken = Clock::now();
        ++pictures;
        const Rect changed = difference(last, seen, area.width);
        if (changed.width > caretWidth) {
            if (firstChange == Clock::time_point{})
                firstChange = taken;
            lastChange = taken;
        }
        last = std::move(seen);
        if (lastChange != Clock::time_point{} && taken - lastChange >= quiet) {
            std::printf("appeared %.1f ms, finished %.1f ms, %d pictures\n", msSince(start, firstChange),
                        msSince(start, lastChange), pictures);
            std::fflush(stdout);
            XCloseDisplay(display);
            while (std::getchar() != EOF) {
            }
            return stop(pid, 0);
        }
        // Leaves the X server time to serve the program too.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::fprintf(stderr, "settle_watch: the picture did not settle within %lld s\n", (long long)timeout.count());
    XCloseDisplay(display);
    return stop(pid, 1);
}
