/*
 * Checks repeatable init and cleanup, a version text returned from one address, and molecule_free
 * accepting null.
 */
#include <gtest/gtest.h>

#include "zaret.h"

TEST(Library, InitAndCleanupAlwaysSucceed) {
    EXPECT_EQ(zaret_init(), ZARET_OK);
    zaret_cleanup();
    EXPECT_EQ(zaret_init(), ZARET_OK);
    zaret_cleanup();
}

TEST(Library, VersionIsOneStaticText) {
    EXPECT_STREQ(zaret_version(), "1.1.0");
    EXPECT_EQ(zaret_version(), zaret_version());
}

TEST(Library, FreeingNullIsIgnored) { molecule_free(nullptr); }
