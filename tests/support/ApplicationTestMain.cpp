#include "AccessibleFactory.h"
#include "PrivateTestFolders.h"
#include "TApplication.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    PrivateTestFolders folders;
    QApplication qtApplication(argc, argv);
    AccessibleFactory::install();
    TApplication application;
    return RUN_ALL_TESTS();
}
