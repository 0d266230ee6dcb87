#pragma once

#include "capture/EditorProfiles.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <chrono>
#include <optional>

namespace tallowmark {

// The profiles a user has in VS Code and its builds, as each build lists them under
// "userDataProfiles" in "User/globalStorage/storage.json" of its folder in the configuration folder
// ("Code", "Code - Insiders", "VSCodium", "Code - OSS"; "Cursor"; "Windsurf"). The files are read on
// a worker thread, at construction and again at a check that comes after the interval since the last
// reading; a check never reads a file, it answers from the last reading.
class VSCodeProfiles final : public EditorProfiles {
public:
    explicit VSCodeProfiles(QString configurationFolder,
                            std::chrono::milliseconds interval = std::chrono::seconds(10));
    ~VSCodeProfiles() override;

    VSCodeProfiles(const VSCodeProfiles &) = delete;
    VSCodeProfiles &operator=(const VSCodeProfiles &) = delete;

    bool hasProfile(const QString &editorSlug, const QString &name) const override;

    // Waits until a reading under way has finished.
    void waitForReading() const;

    // The profile names in one storage file's text; none when it is not such a file.
    static QStringList profileNames(const QByteArray &storage);

private:
    using ProfilesBySlug = QHash<QString, QSet<QString>>;

    static ProfilesBySlug read(const QString &configurationFolder);
    void startReading() const;

    const QString m_configurationFolder;
    const std::chrono::milliseconds m_interval;
    mutable QMutex m_mutex;
    mutable ProfilesBySlug m_profiles;
    mutable std::optional<std::chrono::steady_clock::time_point> m_lastReading;
    mutable bool m_reading = false;
    // Last, so that it waits for a reading before the fields the reading writes go.
    mutable QThreadPool m_pool;
};

} // namespace tallowmark
