#pragma once

#include <QString>
#include <QUuid>

namespace tallowmark {

// A new row id: the 36-character upper-case text of a random UUID.
inline QString newRowId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace tallowmark
