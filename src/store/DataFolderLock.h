#pragma once

#include <QString>

namespace tallowmark {

// The data folder's media files held together with the rows that name them. A save holds it
// shared, so that saves of two programs on one folder go side by side; the leftover sweep holds it
// alone, so that it never takes another program's save half-done for a leftover. The system lets
// it go when the process ends, however it ends.
class DataFolderLock final {
public:
    enum class Mode { shared, exclusive };
    enum class Wait { no, yes };
    enum class State { held, busy, unavailable };

    // Without waiting, `busy` when another holder is in the way; `unavailable` when the folder
    // cannot be opened (missing, or not a folder).
    DataFolderLock(const QString &dataFolder, Mode mode, Wait wait = Wait::no);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    State state() const { return m_state; }
    bool isHeld() const { return m_state == State::held; }

private:
    int m_descriptor = -1;
    State m_state = State::unavailable;
};

} // namespace tallowmark
