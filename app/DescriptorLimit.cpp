#include "DescriptorLimit.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>

#include <cstdio>
#endif

namespace DescriptorLimit {

#ifdef Q_OS_UNIX
namespace {

// A whole test run on a desktop holds 10 at most (the standard three, the display, the
// session and accessibility buses, Qt's event descriptors, a file read while starting);
// three times that leaves room.
constexpr rlim_t Needed = 32;

} // namespace
#endif

bool ensure()
{
#ifdef Q_OS_UNIX
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= Needed)
        return true;
    if (limit.rlim_max >= Needed) {
        limit.rlim_cur = Needed;
        if (setrlimit(RLIMIT_NOFILE, &limit) == 0)
            return true;
    }
    std::fprintf(stderr,
                 "zhutkomer: too few open files allowed: the limit is %llu, the program needs %llu (ulimit -n)\n",
                 static_cast<unsigned long long>(limit.rlim_max < Needed ? limit.rlim_max : limit.rlim_cur),
                 static_cast<unsigned long long>(Needed));
    return false;
#else
    return true;
#endif
}

} // namespace DescriptorLimit
