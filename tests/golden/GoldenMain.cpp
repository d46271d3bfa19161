#include "GoldenRun.h"

#include <gtest/gtest.h>

#include <cstring>

// The golden tests' own main: --rewrite-golden records the runs anew instead of comparing.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--rewrite-golden") == 0) testing_support::gRewriteGolden = true;
    return RUN_ALL_TESTS();
}
