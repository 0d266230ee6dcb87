#pragma once

#include "views/ViewEnvironment.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace tallowmark {

// Views under test change at once: no animation runs.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override { ViewEnvironment::setMotionEnabled(false); }
};

} // namespace tallowmark
