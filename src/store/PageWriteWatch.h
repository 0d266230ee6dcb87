#pragma once

#include <QtGlobal>

#include <functional>

namespace tallowmark {

// SQLite's own way to the files, with each write into a store's files told to whoever watches on
// the writing thread: a commit of many pages, and the copy of its log into the file after it, can
// then show how far they are. Nothing else changes: every call goes on to SQLite's default layer.
class PageWriteWatch final {
public:
    enum class File { database, log };

    // The name to open a connection with; registered on the first call.
    static const char *layerName();

    // While it lives, `written(file, offset, bytes)` is called on this thread after each write into
    // the database or log file of a connection opened through the layer. Watches do not nest.
    // Answering `Then::sync` has that file synced at once, as SQLite syncs it: a long write can then
    // go to the disk in parts rather than in one wait at its end. A sync that fails fails the write.
    enum class Then { carryOn, sync };
    using Written = std::function<Then(File file, qint64 offset, int bytes)>;
    explicit PageWriteWatch(Written written);
    ~PageWriteWatch();
    PageWriteWatch(const PageWriteWatch &) = delete;
    PageWriteWatch &operator=(const PageWriteWatch &) = delete;

private:
    Written m_written;
};

} // namespace tallowmark
