#pragma once

#include "platform/LoginItem.h"

#include <QByteArray>
#include <QString>

namespace tallowmark {

// The login item of a desktop session: an entry named after the bundle identifier in the user's
// autostart folder ($XDG_CONFIG_HOME/autostart), which the session starts at login. It is ours and
// on while it starts this program and the desktop has not turned it off (Hidden, or the GNOME
// switch). Written atomically; removing it removes the entry (a link: the link) and nothing else.
class XdgAutostartLoginItem final : public LoginItem {
public:
    // Seconds a desktop that honours the hint waits after login, so that the tray is up first.
    static constexpr int startDelaySeconds = 3;

    // The entry runs `programPath`. An entry that runs `runningProgram` instead (the program itself,
    // as earlier versions wrote it) starts this program too.
    XdgAutostartLoginItem(QString autostartFolder, QString programPath, QString runningProgram = QString());

    // The `tallowmark` command that starts the program at `runningProgram`, so that its windows carry
    // the class the desktop file names: beside it in a build tree, in ../../bin once installed
    // (libexec/tallowmark/tallowmark-app); the program itself where there is no such command.
    static QString commandFor(const QString &runningProgram);

    bool isAvailable() const override;
    QString programPath() const override { return m_programPath; }
    Status status() const override;
    void registerLoginItem() override;
    void unregisterLoginItem() override;

    QString entryPath() const;
    // The text of the entry that starts the program.
    static QByteArray entryText(const QString &programPath);

private:
    bool startsThisProgram(const QString &execValue) const;
    static bool isSameFile(const QString &path, const QString &other);

    QString m_autostartFolder;
    QString m_programPath;
    QString m_runningProgram;
};

} // namespace tallowmark
