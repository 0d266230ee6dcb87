#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace tallowmark {

// xcb hands its replies over to be released with free().
struct FreeDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Qt's own X connection; nothing when the program does not run on xcb.
xcb_connection_t *qtConnection();

} // namespace tallowmark
