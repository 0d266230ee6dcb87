#pragma once

#include "store/ContextRecord.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <deque>
#include <optional>

namespace tallowmark {

class AppIconService;

// The images of stored contexts for the dashboard, asked of the icon service once per context and
// kept in a cache bounded in bytes. The service reads files and asks the desktop, so a lookup never
// runs while a view paints: a context not looked up yet draws its fallback, its lookup waits in a
// queue worked through a few milliseconds at a time between frames, and iconsChanged() asks the
// views to paint again. Main thread only.
class DashboardContextIcons final : public QObject {
    Q_OBJECT

public:
    // Icons are kept at most this many pixels on a side: the context header's 36 at twice the density.
    static constexpr int maximumSide = 72;
    static constexpr qint64 defaultMaximumBytes = 16LL * 1024 * 1024;

    explicit DashboardContextIcons(AppIconService &service, qint64 maximumBytes = defaultMaximumBytes,
                                   QObject *parent = nullptr);

    // The image once it was looked up (none when the service has none); nothing while it waits.
    std::optional<QImage> image(const ContextRecord &context);
    // Whether the context's lookup has run.
    bool isKnown(const ContextRecord &context) const;

    // Runs every waiting lookup now (tests and renders).
    void lookUpAll();
    // Forgets every icon and waiting lookup (the window is closed); they are asked for again.
    void clear();

signals:
    void iconsChanged();

private:
    struct Entry {
        std::optional<QImage> image;
    };

    // What the service reads of a context: a change of any of these may change its icon.
    static QString key(const ContextRecord &context);
    void lookUp(const ContextRecord &context);
    void lookUpNext();
    void runSome();

    AppIconService &m_service;
    QCache<QString, Entry> m_entries;
    std::deque<ContextRecord> m_waiting;
    QSet<QString> m_waitingKeys;
    QTimer m_timer;
};

} // namespace tallowmark
