#pragma once

#include <unistd.h>

namespace tallowmark {

// An open file or socket, closed when this goes; -1 (a failed open) is held and never closed. No Qt
// here: the `tallowmark` command links the files that use it.
class FileDescriptor final {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace tallowmark
