#include "platform/scoped/ScopedChange.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::string Global = "kept";

// Changes the global and leaves by whichever path `early` picks.
std::string SeenInside(bool early)
{
    ScopedChange change(Global, "changed");
    if (early)
        return Global;
    Global += " further";
    return Global;
}

} // namespace

TEST(ScopedChange, PutsBackTheKeptValueOnEveryPath)
{
    EXPECT_EQ(SeenInside(true), "changed");
    EXPECT_EQ(Global, "kept");
    EXPECT_EQ(SeenInside(false), "changed further");
    EXPECT_EQ(Global, "kept");

    {
        ScopedChange keep(Global); // a change made later, by hand
        Global = "inner";
        {
            ScopedChange nested(Global, "nested");
        }
        EXPECT_EQ(Global, "inner");
    }
    EXPECT_EQ(Global, "kept");
}
