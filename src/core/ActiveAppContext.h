#pragma once

#include <QChar>
#include <QDateTime>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace tallowmark {

// The frontmost application as the capture service saw it.
struct ActiveAppContext {
    QString appName;
    std::optional<QString> bundleIdentifier;
    qint32 processIdentifier = 0;
    std::optional<QUrl> bundleURL;
    std::optional<QImage> icon;
    QDateTime detectedAt;
    // The identifier the app's notes were stored under before it was known by its desktop id (see
    // the workspace's RunningApplication); not compared.
    std::optional<QString> formerBundleIdentifier = std::nullopt;

    // The bundle identifier when present (even when empty), else the process id in decimal.
    QString id() const
    {
        if (bundleIdentifier)
            return *bundleIdentifier;
        return QString::number(processIdentifier);
    }

    // Icon and detection time are left out, so an application that stays in front compares equal
    // to its earlier value.
    bool operator==(const ActiveAppContext &other) const
    {
        return appName == other.appName && bundleIdentifier == other.bundleIdentifier
            && processIdentifier == other.processIdentifier && bundleURL == other.bundleURL;
    }

    // The key-safe form of the name used by "app-name:" keys, the layers and the app-icon cache.
    // Lower-cased by the Unicode mapping (never the locale's); letters, marks and numbers stay,
    // every other scalar becomes "-".
    QString normalizedAppName() const { return normalizedAppName(appName); }

    static QString normalizedAppName(const QString &name)
    {
        const QString lowered = name.trimmed().toLower();
        QString mapped;
        mapped.reserve(lowered.size());
        for (const char32_t scalar : QStringView(lowered).toUcs4()) {
            if (isAlphanumericScalar(scalar))
                mapped.append(QString::fromUcs4(&scalar, 1));
            else
                mapped.append(QLatin1Char('-'));
        }
        static const QRegularExpression dashRuns(QStringLiteral("-+"));
        mapped.replace(dashRuns, QStringLiteral("-"));
        while (mapped.startsWith(QLatin1Char('-')))
            mapped.remove(0, 1);
        while (mapped.endsWith(QLatin1Char('-')))
            mapped.chop(1);
        return mapped.isEmpty() ? QStringLiteral("unknown-app") : mapped;
    }

    // Built once, on first use.
    static const ActiveAppContext &placeholder()
    {
        static const ActiveAppContext value{QStringLiteral("No Active App"), std::nullopt, 0, std::nullopt,
                                            std::nullopt, QDateTime::currentDateTimeUtc()};
        return value;
    }

    // The Unicode letter, mark and number categories.
    static bool isAlphanumericScalar(char32_t scalar)
    {
        switch (QChar::category(scalar)) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other:
            return true;
        default:
            return false;
        }
    }
};

} // namespace tallowmark
