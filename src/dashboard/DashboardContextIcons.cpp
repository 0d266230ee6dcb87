#include "dashboard/DashboardContextIcons.h"

#include "capture/AppIconService.h"

#include <QElapsedTimer>

namespace tallowmark {

namespace {

// The time one turn of the event loop spends on lookups: well inside a frame.
constexpr qint64 sliceMs = 6;

} // namespace

DashboardContextIcons::DashboardContextIcons(AppIconService &service, qint64 maximumBytes, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_entries(int(std::max<qint64>(1, maximumBytes / 1024)))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &DashboardContextIcons::runSome);
}

QString DashboardContextIcons::key(const ContextRecord &context)
{
    const QChar separator(0x1F);
    return QStringList{context.id,
                       context.type,
                       context.key,
                       context.title,
                       context.subtitle.value_or(QString()),
                       context.iconPath.value_or(QString()),
                       context.sourceAppBundleId.value_or(QString()),
                       context.sourceAppName.value_or(QString())}
        .join(separator);
}

std::optional<QImage> DashboardContextIcons::image(const ContextRecord &context)
{
    const QString entryKey = key(context);
    if (const Entry *entry = m_entries.object(entryKey))
        return entry->image;
    if (!m_waitingKeys.contains(entryKey)) {
        m_waitingKeys.insert(entryKey);
        m_waiting.push_back(context);
        m_timer.start();
    }
    return std::nullopt;
}

bool DashboardContextIcons::isKnown(const ContextRecord &context) const
{
    return m_entries.contains(key(context));
}

void DashboardContextIcons::lookUp(const ContextRecord &context)
{
    std::optional<QImage> image = m_service.icon(context);
    if (image && (image->width() > maximumSide || image->height() > maximumSide))
        image = image->scaled(maximumSide, maximumSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const qint64 kilobytes = image ? std::max<qint64>(1, image->sizeInBytes() / 1024) : 1;
    m_entries.insert(key(context), new Entry{std::move(image)}, int(kilobytes));
}

void DashboardContextIcons::lookUpNext()
{
    const ContextRecord context = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_waitingKeys.remove(key(context));
    lookUp(context);
}

void DashboardContextIcons::runSome()
{
    QElapsedTimer slice;
    slice.start();
    bool looked = false;
    while (!m_waiting.empty() && (!looked || slice.elapsed() < sliceMs)) {
        lookUpNext();
        looked = true;
    }
    if (!m_waiting.empty())
        m_timer.start();
    if (looked)
        emit iconsChanged();
}

void DashboardContextIcons::lookUpAll()
{
    while (!m_waiting.empty())
        lookUpNext();
    m_timer.stop();
    emit iconsChanged();
}

void DashboardContextIcons::clear()
{
    m_timer.stop();
    m_entries.clear();
    m_waiting.clear();
    m_waitingKeys.clear();
}

} // namespace tallowmark

#include "moc_DashboardContextIcons.cpp"
