#include "store/DataFolderLock.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tallowmark {

// The folder itself is locked, so no file of ours is needed; a link above it (or the folder being
// one) is followed, as the data folder may lie behind links.
DataFolderLock::DataFolderLock(const QString &dataFolder, Mode mode, Wait wait)
    : m_descriptor(::open(QFile::encodeName(dataFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_descriptor < 0)
        return;
    const int operation = (mode == Mode::shared ? LOCK_SH : LOCK_EX) | (wait == Wait::no ? LOCK_NB : 0);
    int result = 0;
    do {
        result = ::flock(m_descriptor, operation);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        m_state = State::held;
        return;
    }
    m_state = errno == EWOULDBLOCK ? State::busy : State::unavailable;
    ::close(m_descriptor);
    m_descriptor = -1;
}

DataFolderLock::~DataFolderLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

} // namespace tallowmark
