#include "FontConfigurationLoader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

// Run before anything in the process has touched fontconfig: each test is a process of its
// own, and this program makes no application object.
class FontConfigurationLoaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_configuration = m_folder.filePath(QStringLiteral("fonts.conf"));
        QFile file(m_configuration);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Its own cache folder too: without one fontconfig adds the system's and the user's,
        // and writes the scanned folder's cache there.
        const QByteArray folder = QFile::encodeName(m_folder.path());
        file.write("<?xml version=\"1.0\"?>\n<fontconfig><dir>" + folder + "</dir><cachedir>" + folder
                   + "/cache</cachedir></fontconfig>\n");
        file.close();
        qputenv("FONTCONFIG_FILE", QFile::encodeName(m_configuration));
    }

    // Whether the configuration that fontconfig holds was read from our file.
    bool readFromTheFile() const
    {
        FcStrList *files = FcConfigGetConfigFiles(FcConfigGetCurrent());
        bool found = false;
        while (const FcChar8 *file = FcStrListNext(files))
            found = found || QFile::decodeName(reinterpret_cast<const char *>(file)) == m_configuration;
        FcStrListDone(files);
        return found;
    }

    QTemporaryDir m_folder;
    QString m_configuration;
};

TEST_F(FontConfigurationLoaderTest, TheConfigurationIsReadOnceWaitReturns)
{
    FontConfigurationLoader loader;
    loader.wait();
    // Removed now, the file can only be in the configuration if it was read before.
    ASSERT_TRUE(QFile::remove(m_configuration));
    EXPECT_TRUE(readFromTheFile());
    loader.wait();
}

TEST_F(FontConfigurationLoaderTest, DestroyedUnwaitedItWaitsForTheThread)
{
    {
        FontConfigurationLoader loader;
    }
    ASSERT_TRUE(QFile::remove(m_configuration));
    EXPECT_TRUE(readFromTheFile());
}

} // namespace
