#pragma once

#include "core/UtcDateTime.h"
#include "store/NoteRecord.h"
#include "support/QtPrinters.h"
#include "views/ViewEnvironment.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace tallowmark {

// Views under test change at once: no animation runs.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override { ViewEnvironment::setMotionEnabled(false); }
};

// A stored item as the views are given it, last changed at a fixed time.
inline NoteRecord item(const QString &id, NoteType type, const QString &content = QStringLiteral("text"))
{
    NoteRecord record;
    record.id = id;
    record.type = type;
    record.content = content;
    record.updatedAt = utcDateTime(QDate(2025, 1, 1), QTime(10, 0));
    return record;
}

} // namespace tallowmark
