// What the program settles before the toolkit starts: closed standard streams, too few open
// files, no runtime folder. Each test is a process of its own, so what one changes of the
// process's descriptors, limits and variables stays there.
#include "DescriptorLimit.h"
#include "RuntimeDirectory.h"
#include "StandardDescriptors.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// What a descriptor refers to: its device and inode.
std::pair<dev_t, ino_t> identity(int descriptor)
{
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return {0, 0};
    return {status.st_dev, status.st_ino};
}

std::pair<dev_t, ino_t> devNull()
{
    struct stat status {};
    stat("/dev/null", &status);
    return {status.st_dev, status.st_ino};
}

TEST(StandardDescriptorsTest, EachClosedOneIsOpenedOnDevNullAndTheOthersAreLeft)
{
    const std::vector<std::vector<int>> closings{{STDIN_FILENO}, {STDERR_FILENO}, {STDIN_FILENO, STDERR_FILENO}};
    const std::vector<int> standard{STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
    for (const std::vector<int> &closed : closings) {
        std::vector<std::pair<dev_t, ino_t>> before;
        std::vector<int> saved;
        for (int descriptor : standard) {
            before.push_back(identity(descriptor));
            saved.push_back(dup(descriptor));
        }
        for (int descriptor : closed)
            close(descriptor);
        StandardDescriptors::openClosedOnes();
        std::vector<std::pair<dev_t, ino_t>> after;
        for (int descriptor : standard)
            after.push_back(identity(descriptor));
        const int inputMode = fcntl(STDIN_FILENO, F_GETFL) & O_ACCMODE;
        for (int descriptor : standard) {
            dup2(saved[std::size_t(descriptor)], descriptor);
            close(saved[std::size_t(descriptor)]);
        }
        for (int descriptor : standard) {
            const bool wasClosed = std::find(closed.begin(), closed.end(), descriptor) != closed.end();
            const auto expected = wasClosed ? devNull() : before[std::size_t(descriptor)];
            EXPECT_EQ(after[std::size_t(descriptor)], expected) << descriptor << " of " << closed.size() << " closed";
        }
        if (closed.front() == STDIN_FILENO) {
            EXPECT_EQ(inputMode, O_RDONLY) << "standard input is opened for reading";
        }
    }
}

rlimit openFiles()
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    return limit;
}

TEST(DescriptorLimitTest, ALowLimitIsRaisedWhereTheHardLimitAllowsAndAHighOneIsLeft)
{
    const rlimit before = openFiles();
    ASSERT_GE(before.rlim_max, rlim_t(64)) << "the machine allows too few open files for this test";
    struct Case
    {
        rlim_t soft;
        rlim_t expected;
    };
    for (const Case &c : {Case{16, 32}, Case{32, 32}, Case{64, 64}}) {
        rlimit limit = before;
        limit.rlim_cur = c.soft;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
        EXPECT_TRUE(DescriptorLimit::ensure()) << c.soft;
        EXPECT_EQ(openFiles().rlim_cur, c.expected) << c.soft;
    }
    setrlimit(RLIMIT_NOFILE, &before);
}

TEST(DescriptorLimitTest, AHardLimitTooLowIsSaidInOneLine)
{
    // The hard limit comes down for good in this process only.
    const rlimit low{20, 20};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DescriptorLimit::ensure());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zhutkomer: too few open files allowed: the limit is 20, the program needs 32 (ulimit -n)\n");
}

TEST(RuntimeDirectoryTest, AFolderNamedIsKeptAndWithoutOneAPrivateFolderIsNamed)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray homePath = QFile::encodeName(home.path());
    const QByteArray login = "/run/user/" + QByteArray::number(geteuid());
    struct stat status {};
    const bool loginFolder = lstat(login.constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == geteuid() && (status.st_mode & 07777) == S_IRWXU;

    struct Case
    {
        const char *what;
        QByteArray runtimeDir; // empty: unset
        mode_t homeMode;
        QByteArray expected; // empty: unset
    };
    const std::vector<Case> cases{
        {"an existing folder", homePath, 0755, homePath},
        {"unset, a private home", {}, 0700, loginFolder ? login : homePath},
        {"a missing folder, a private home", homePath + "/missing", 0700, loginFolder ? login : homePath},
        {"unset, a home others may read", {}, 0755, loginFolder ? login : QByteArray()},
    };
    qputenv("HOME", homePath);
    for (const Case &c : cases) {
        chmod(homePath.constData(), c.homeMode);
        if (c.runtimeDir.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", c.runtimeDir);
        RuntimeDirectory::settle();
        EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), c.expected) << c.what;
    }
}

} // namespace
