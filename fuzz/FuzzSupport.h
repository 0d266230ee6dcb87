#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// Shared by the fuzz targets: checks that abort with a message. Every target runs in a quiet world
// set up once before the first input: settings in memory and a log that writes nothing, so that no
// run touches the user's files or floods the terminal (diagnostic lines are still built and redacted).
namespace tallowmark::fuzz {

// The input as text the way outside text reaches the parsers (invalid UTF-8 becomes U+FFFD).
QString textOf(const uint8_t *data, size_t size);

// Stops the run with the message when the condition does not hold; the input is the reproducer.
void require(bool condition, const char *what);

} // namespace tallowmark::fuzz
