#include "transfer/MarkdownExportFormat.h"

#include "store/TallowMarkDatabaseError.h"

#include <QStringEncoder>

namespace tallowmark::MarkdownExportFormat {

namespace {

bool isWebsite(std::optional<AppContextType> kind)
{
    return kind == AppContextType::browserDomain || kind == AppContextType::browserURL;
}

} // namespace

QString readableContextType(const QString &storedType)
{
    const std::optional<AppContextType> kind = storedContextTypeText.parse(storedType);
    if (kind == AppContextType::project)
        return QStringLiteral("Project");
    if (isWebsite(kind))
        return QStringLiteral("Website");
    if (kind == AppContextType::global)
        return QStringLiteral("Global");
    return QStringLiteral("App");
}

QString folderName(const QString &storedType)
{
    const std::optional<AppContextType> kind = storedContextTypeText.parse(storedType);
    if (kind == AppContextType::project)
        return QStringLiteral("Projects");
    if (isWebsite(kind))
        return QStringLiteral("Websites");
    return QStringLiteral("Apps");
}

std::optional<QString> domainForContext(const ContextRecord &context)
{
    if (context.key.startsWith(QLatin1String("domain:")))
        return context.key.mid(7);
    if (context.key.startsWith(QLatin1String("url:")))
        return context.key.mid(4);
    return std::nullopt;
}

QString header(const ContextRecord &context)
{
    QString lines = QStringLiteral("# ") + context.title + QStringLiteral("\nType: ") + readableContextType(context.type)
        + QLatin1Char('\n');
    if (isWebsite(context.contextType())) {
        if (const auto domain = domainForContext(context))
            lines += QStringLiteral("Domain: ") + *domain + QLatin1Char('\n');
    }
    if (context.subtitle && !context.subtitle->isEmpty())
        lines += QStringLiteral("Subtitle: ") + *context.subtitle + QLatin1Char('\n');
    return lines;
}

QString noteLine(const NoteRecord &note)
{
    return QStringLiteral("- ") + note.content;
}

QString taskLine(const NoteRecord &task)
{
    return (task.completed ? QStringLiteral("- [x] ") : QStringLiteral("- [ ] ")) + task.content;
}

QString linkLine(const NoteRecord &link)
{
    const QString label = link.linkTitle ? *link.linkTitle
        : link.domain                    ? *link.domain
        : link.url                       ? *link.url
                                         : link.content;
    if (link.url && !link.url->isEmpty())
        return QStringLiteral("- [") + label + QStringLiteral("](") + *link.url + QLatin1Char(')');
    return QStringLiteral("- ") + label;
}

QString imageLine(const QString &content, const QString &contextTitle, const QString &mediaName)
{
    QString alternative = content.isEmpty() ? contextTitle : content;
    alternative.replace(QLatin1String("]"), QLatin1String("\\]"));
    return QStringLiteral("![") + alternative + QStringLiteral("](../Media/") + mediaName + QLatin1Char(')');
}

QString unavailableMediaLine(const QString &content)
{
    return content.isEmpty() ? QStringLiteral("- Media file unavailable")
                             : QStringLiteral("- ") + content + QStringLiteral(" (media file unavailable)");
}

QByteArray encoded(const QString &document)
{
    // Stateless: a half pair at the very end is an error too, not kept back for text that never comes.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    QByteArray bytes = utf8(document);
    if (utf8.hasError())
        throw TallowMarkDatabaseError::unavailable(QStringLiteral("Markdown export could not be encoded."));
    return bytes;
}

} // namespace tallowmark::MarkdownExportFormat
