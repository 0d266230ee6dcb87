#pragma once

#include "support/QtPrinters.h"
#include "views/ViewEnvironment.h"

#include <gtest/gtest.h>

namespace tallowmark {

// Views under test change at once: no animation runs.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override { ViewEnvironment::setMotionEnabled(false); }
};

} // namespace tallowmark
