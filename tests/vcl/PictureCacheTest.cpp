#include "PictureCache.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct CacheCase
{
    const char *name;
    std::size_t capacity;
    // Each character a look asked for; "-x" lets go of look x instead.
    std::string asked;
    // The looks that had to be drawn, in order.
    std::string drawn;
};

void PrintTo(const CacheCase &row, std::ostream *os)
{
    *os << row.name;
}

class PictureCacheTest : public testing::TestWithParam<CacheCase>
{
};

// The pictures of the latest looks are kept, the one asked for last first; a look asked for
// again is drawn again only once it has gone.
TEST_P(PictureCacheTest, DrawsALookOnlyWhenNoPictureOfItIsKept)
{
    PictureCache<char, std::string> cache(GetParam().capacity);
    std::string drawn;
    const std::string &asked = GetParam().asked;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        if (asked[i] == '-') {
            const char gone = asked[++i];
            cache.dropIf([gone](char look) { return look == gone; });
            continue;
        }
        const std::string &picture = cache.picture(asked[i], [&drawn](char look) {
            drawn += look;
            return std::string("picture of ") + look;
        });
        EXPECT_EQ(picture, std::string("picture of ") + asked[i]) << "asked for " << asked[i] << " at " << i;
    }
    EXPECT_EQ(drawn, GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, PictureCacheTest,
    testing::Values(CacheCase{"TheSameLookAgain", 1, "aaa", "a"},
                    CacheCase{"OneKeptANewLookReplacesIt", 1, "aba", "aba"},
                    CacheCase{"TwoColoursTakeTurns", 2, "ababab", "ab"},
                    CacheCase{"AThirdLookPushesOutTheOldest", 2, "abca", "abca"},
                    CacheCase{"AskingKeepsALookRecent", 2, "abaca", "abc"},
                    CacheCase{"ALookLetGoIsDrawnAgain", 2, "ab-aab", "aba"},
                    CacheCase{"LettingGoOfAnAbsentLookKeepsTheRest", 2, "ab-cab", "ab"}),
    [](const testing::TestParamInfo<CacheCase> &info) { return std::string(info.param.name); });

} // namespace
