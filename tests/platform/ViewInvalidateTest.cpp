/*
 * Tests that InvalidateView counts every request and passes its erase flag (true by default) to
 * the installed handler, if there is one.
 */
#include "platform/ViewInvalidate.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

TEST(ViewInvalidate, RequestsAreCountedAndReachTheInstalledView)
{
    ResetInvalidateCount();
    InvalidateView();  // no view yet: only counted
    EXPECT_EQ(InvalidateCount(), 1);

    std::vector<bool> erases;
    InvalidateHandler previous = SetInvalidateHandler([&](bool erase) { erases.push_back(erase); });
    InvalidateView();
    InvalidateView(false);
    SetInvalidateHandler(previous);
    // Once the previous handler is back, this call is still counted but never reaches the lambda,
    // so erases holds two flags while the count is 4.
    InvalidateView();

    EXPECT_EQ(erases, (std::vector<bool>{true, false}));
    EXPECT_EQ(InvalidateCount(), 4);
    ResetInvalidateCount();
    EXPECT_EQ(InvalidateCount(), 0);
}
