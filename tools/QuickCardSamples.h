#pragma once

// Sample values for looking at and measuring the quick card: contexts, items of every kind, and
// the props of the card in a given tab. Header-only; used by tools/render_views and bench/views_bench.
#include "capture/ContextLayerResolver.h"
#include "core/UtcDateTime.h"
#include "views/QuickCardView.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QLinearGradient>

namespace tallowmark::samples {

inline const QDateTime &now()
{
    static const QDateTime value = utcDateTime(QDate(2025, 3, 14), QTime(15, 30));
    return value;
}

// A stand-in application icon: a coloured rounded square with a glyph.
inline QImage appIcon(QColor top, QColor bottom, const QString &glyph)
{
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 128);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setBrush(gradient);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(8, 8, 112, 112), 26, 26);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(64);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(8, 8, 112, 112), Qt::AlignCenter, glyph);
    return image;
}

inline ActiveAppContext app(const QString &name, const QString &id, std::optional<QImage> icon)
{
    ActiveAppContext result;
    result.appName = name;
    result.bundleIdentifier = id;
    result.processIdentifier = 4242;
    result.icon = std::move(icon);
    result.detectedAt = now();
    return result;
}

inline ResolvedContext projectContext(const QString &title)
{
    ResolvedContext context;
    context.contextType = AppContextType::project;
    context.contextKey = QStringLiteral("project:") + title.toLower();
    context.displayTitle = title;
    context.displaySubtitle = QStringLiteral("Project");
    context.activeApp = app(QStringLiteral("Code"), QStringLiteral("code"),
                            appIcon(QColor(48, 140, 235), QColor(20, 90, 190), QStringLiteral("<>")));
    return context;
}

inline ResolvedContext websiteContext(const QString &domain)
{
    ResolvedContext context;
    context.contextType = AppContextType::browserDomain;
    context.contextKey = QStringLiteral("domain:") + domain;
    context.displayTitle = domain;
    context.displaySubtitle = QStringLiteral("Website");
    context.activeApp = app(QStringLiteral("Firefox"), QStringLiteral("firefox"),
                            appIcon(QColor(255, 150, 40), QColor(220, 60, 60), QStringLiteral("F")));
    context.browserDomain = domain;
    return context;
}

inline ResolvedContext appContext(const QString &name)
{
    ResolvedContext context;
    context.contextType = AppContextType::app;
    context.contextKey = QStringLiteral("app:") + name.toLower();
    context.displayTitle = name;
    context.displaySubtitle = QStringLiteral("App notes");
    context.activeApp = app(name, name.toLower(), appIcon(QColor(90, 200, 120), QColor(30, 140, 80), name.left(1)));
    context.displayIcon = context.activeApp.icon;
    return context;
}

// The context's own layer, as the program's resolver gives it.
inline ContextLayerOption layer(const ResolvedContext &context, bool selected)
{
    ContextLayerOption option = ContextLayerResolver().resolveLayers(context).first();
    option.isSelected = selected;
    return option;
}

// The kind pill's word as the card's root view hands it over: English, said in the user's language
// by the pill.
inline QString pillWord(const ResolvedContext &context)
{
    return context.contextType == AppContextType::project ? QStringLiteral("Project")
        : context.contextType == AppContextType::app      ? QStringLiteral("App")
                                                          : QStringLiteral("Website");
}

// The placeholder the card's composer shows for the context, in the program's words.
inline QString placeholder(const ResolvedContext &context)
{
    return context.contextType == AppContextType::project ? QStringLiteral("Write a note for this project...")
        : context.contextType == AppContextType::app      ? QStringLiteral("Write a note for this app...")
                                                          : QStringLiteral("Write a note for this website...");
}

inline NoteRecord item(const QString &id, NoteType type, const QString &content, qint64 ageSeconds)
{
    NoteRecord record;
    record.id = id;
    record.contextId = QStringLiteral("context-1");
    record.type = type;
    record.content = content;
    record.format = QStringLiteral("plain");
    record.createdAt = now().addSecs(-ageSeconds);
    record.updatedAt = record.createdAt;
    return record;
}

inline NoteRecord link(const QString &id, const QString &url, std::optional<QString> domain,
                       std::optional<QString> title, const QString &content, qint64 ageSeconds)
{
    NoteRecord record = item(id, NoteType::link, content, ageSeconds);
    record.url = url;
    record.domain = std::move(domain);
    record.linkTitle = std::move(title);
    return record;
}

// A picture file for a media item (a sky with a sun and hills), written once into the folder.
inline QString pictureFile(const QDir &folder, const QString &name, QSize size, QColor sky)
{
    const QString path = folder.filePath(name);
    if (QFile::exists(path))
        return path;
    // Encoded once for each picture: the renders make a store of their own for each case and write
    // the same pictures into each.
    static QHash<QString, QByteArray> encoded;
    const QByteArray format = QFileInfo(name).suffix().toLatin1();
    const QString key = QStringLiteral("%1x%2 %3 %4")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(sky.name(QColor::HexArgb), QString::fromLatin1(format));
    if (const auto known = encoded.constFind(key); known != encoded.constEnd()) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(*known);
        return path;
    }
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, sky);
    gradient.setColorAt(1, sky.lighter(160));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 214, 90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(size.width() * 0.72, size.height() * 0.3), size.height() * 0.12, size.height() * 0.12);
    painter.setBrush(QColor(40, 120, 70));
    painter.drawEllipse(QPointF(size.width() * 0.3, size.height() * 1.1), size.width() * 0.6, size.height() * 0.5);
    painter.end();
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    if (image.save(&bytes, format.constData())) {
        encoded.insert(key, bytes.data());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes.data());
    }
    return path;
}

inline QList<NoteRecord> notes(int count)
{
    const QStringList texts{
        QStringLiteral("Ask Mira about the staging database credentials before Friday's deploy"),
        QStringLiteral("The retry loop in the sync worker backs off exponentially but never resets after a success, "
                       "so a single flaky hour leaves every later sync waiting minutes. Reset the delay when a "
                       "batch goes through, and cap it at five minutes. Check the metrics dashboard after."),
        QStringLiteral("Rename the settings keys before the release"),
        QStringLiteral("idea: keyboard shortcut to pin the last note"),
        QStringLiteral("Line one\nline two\nline three"),
    };
    QList<NoteRecord> result;
    for (int i = 0; i < count; ++i) {
        NoteRecord record = item(QStringLiteral("note-%1").arg(i), NoteType::note, texts[i % texts.size()],
                                 qint64(i) * 2400 + 90);
        record.pinned = i == 0;
        result.append(record);
    }
    return result;
}

inline QList<NoteRecord> tasks(int count)
{
    const QStringList texts{
        QStringLiteral("Write the migration for the new index"),
        QStringLiteral("Review Jonas's pull request about the onboarding copy and the permission screens, "
                       "then merge it once the screenshots are updated"),
        QStringLiteral("Book the room for Thursday"),
        QStringLiteral("Update the changelog"),
    };
    QList<NoteRecord> result;
    for (int i = 0; i < count; ++i) {
        NoteRecord record = item(QStringLiteral("task-%1").arg(i), NoteType::task, texts[i % texts.size()],
                                 qint64(i) * 86400 + 300);
        record.completed = i % 3 == 2;
        result.append(record);
    }
    return result;
}

inline QList<NoteRecord> links(int count)
{
    QList<NoteRecord> result;
    for (int i = 0; i < count; ++i) {
        switch (i % 4) {
        case 0:
            result.append(link(QStringLiteral("link-%1").arg(i), QStringLiteral("https://doc.qt.io/qt-6/qwidget.html"),
                               QStringLiteral("doc.qt.io"), QStringLiteral("QWidget Class | Qt Widgets 6.4"),
                               QStringLiteral("https://doc.qt.io/qt-6/qwidget.html"), qint64(i) * 3600 + 40));
            break;
        case 1:
            result.append(link(QStringLiteral("link-%1").arg(i), QStringLiteral("https://sqlite.org/lang_createindex.html"),
                               QStringLiteral("sqlite.org"), QStringLiteral("CREATE INDEX"),
                               QStringLiteral("partial indexes could help the archived filter"), qint64(i) * 3600 + 40));
            break;
        case 2:
            result.append(link(QStringLiteral("link-%1").arg(i), QStringLiteral("https://example.com/a/very/long/path"),
                               QStringLiteral("example.com"), std::nullopt, QString(), qint64(i) * 86400));
            break;
        default:
            result.append(link(QStringLiteral("link-%1").arg(i), QStringLiteral("https://intranet/wiki"), QString(),
                               std::nullopt, QString(), qint64(i) * 86400 * 9));
            break;
        }
    }
    return result;
}

inline QList<NoteRecord> media(int count, const QDir &folder, QHash<QString, AttachmentRecord> &attachments)
{
    const QList<QColor> skies{QColor(70, 130, 200), QColor(200, 110, 80), QColor(120, 90, 190)};
    QList<NoteRecord> result;
    for (int i = 0; i < count; ++i) {
        NoteRecord record = item(QStringLiteral("media-%1").arg(i), NoteType::media,
                                 i % 2 == 0 ? QStringLiteral("Whiteboard after the planning meeting") : QString(),
                                 qint64(i) * 7200 + 60);
        AttachmentRecord attachment;
        attachment.id = QStringLiteral("attachment-%1").arg(i);
        attachment.noteId = record.id;
        attachment.contextId = record.contextId;
        attachment.filePath = pictureFile(folder, QStringLiteral("media-%1.png").arg(i % 3), QSize(640, 400),
                                          skies[i % skies.size()]);
        attachment.mimeType = QStringLiteral("image/png");
        attachment.createdAt = record.createdAt;
        attachment.updatedAt = record.createdAt;
        attachments.insert(record.id, attachment);
        result.append(record);
    }
    return result;
}

inline QuickCardView::Props card(const ResolvedContext &context, QuickCardTab tab)
{
    QuickCardView::Props props;
    props.context = context;
    props.selectedTab = tab;
    props.contextPillText = pillWord(context);
    props.savingContextTitle = context.displayTitle;
    // The program's own words, so that a render in another language shows them translated.
    props.placeholder = placeholder(context);
    props.now = now();
    return props;
}

// The card's height for its rows, as the overlay controller works it out.
inline int cardHeight(QuickCardTab tab, qsizetype rows, bool pendingImage)
{
    if (pendingImage)
        return 420;
    const bool media = tab == QuickCardTab::media;
    if (rows == 0)
        return 292;
    if (rows == 1)
        return media ? 318 : 292;
    if (rows == 2)
        return media ? 354 : 338;
    return media ? 404 : 376;
}

} // namespace tallowmark::samples
