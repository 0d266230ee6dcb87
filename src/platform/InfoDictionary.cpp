#include "platform/InfoDictionary.h"

#include "platform/BuildInfo.h"

#include <QCoreApplication>

#include <atomic>

namespace tallowmark {

namespace {
std::atomic<const InfoDictionary *> g_testDictionary{nullptr};

InfoDictionary makeBuiltInDictionary()
{
    const QString name = QString::fromUtf8(buildinfo::displayName);
    QVariantMap values{
        {QStringLiteral("CFBundleIdentifier"), QString::fromUtf8(buildinfo::bundleIdentifier)},
        {QStringLiteral("CFBundleDisplayName"), name},
        {QStringLiteral("CFBundleName"), name},
        {QStringLiteral("CFBundleShortVersionString"), QString::fromUtf8(buildinfo::shortVersion)},
        {QStringLiteral("CFBundleVersion"), QString::fromUtf8(buildinfo::buildNumber)},
    };
    const QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return InfoDictionary(std::move(values), path);
}
} // namespace

InfoDictionary::InfoDictionary(QVariantMap values, QString bundlePath)
    : m_values(std::move(values))
    , m_bundlePath(std::move(bundlePath))
{
}

const InfoDictionary &InfoDictionary::main()
{
    if (const InfoDictionary *dictionary = g_testDictionary.load())
        return *dictionary;
    static const InfoDictionary builtIn = makeBuiltInDictionary();
    return builtIn;
}

void InfoDictionary::setMainForTesting(const InfoDictionary *dictionary)
{
    g_testDictionary.store(dictionary);
}

QString InfoDictionary::bundleIdentifier() const
{
    return m_values.value(QStringLiteral("CFBundleIdentifier")).toString();
}

} // namespace tallowmark
