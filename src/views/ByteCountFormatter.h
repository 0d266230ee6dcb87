#pragma once

#include <QString>
#include <QtGlobal>

namespace tallowmark {

// A file size in decimal units as a file manager writes it: "0 KB", "1 byte", "532 bytes",
// "12 KB", "1.5 MB", "2.31 GB". Kilobytes show no decimals, megabytes one, larger units two;
// trailing zeros are dropped.
namespace ByteCountFormatter {

QString text(qint64 bytes);

} // namespace ByteCountFormatter

} // namespace tallowmark
