// Picture objects as late-bound callers see them.
#include <gtest/gtest.h>

#include "ui/StdPicture.h"

TEST(StdPicture, SizesInHiMetricOwnHandlesAndTransparentMissingPixels) {
    // Only the first of the 256 pixels is given.
    auto a = ui::StdPicture::create("Bank", 16, 16, {0xFF0000FFu});
    auto b = ui::StdPicture::create("Cash", 16, 16);
    // HiMetric counts hundredths of a millimetre, 2540 to the inch: 16 / 96 * 2540 = 423.3, kept
    // as 423.
    EXPECT_EQ(a->get("Width").toLong(), 423);  // 16 pixels at 96 dpi
    EXPECT_EQ(a->get("Height").toLong(), 423);
    EXPECT_EQ(a->get("Type").toLong(), 1);
    EXPECT_NE(a->get("Handle").toLong(), b->get("Handle").toLong());
    EXPECT_EQ(a->pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(a->pixel(1, 0), 0u) << "pixels not given are transparent";
    // Columns run from 0 to 15, so 16 is the first one outside.
    EXPECT_EQ(a->pixel(16, 0), 0u) << "outside the picture";
}
