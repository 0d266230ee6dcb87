#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

namespace tallowmark::bench {

// The program started in a home of its own (the folder named), past its first run and in developer mode
// (its log tells each card and context): the environment that points it there, on the display it finds.
inline QProcessEnvironment programHome(const QString &path)
{
    QDir home(path);
    for (const char *folder : {"config/com.tallowmark.app", "data", "cache", "state", "runtime"})
        home.mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile defaults(home.filePath(QStringLiteral("config/com.tallowmark.app/defaults.json")));
    if (!defaults.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(defaults.fileName()));
    defaults.write(R"({"tallowmark.onboarding.completed": true, "tallowmark.onboarding.completedVersion": "0.1.0",
  "tallowmark.onboarding.completedScope": "com.tallowmark.app.development",
  "tallowmark.settings.developerModeEnabled": true})");
    defaults.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

} // namespace tallowmark::bench
