#pragma once

#include "support/X11TestClient.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace tallowmark {

// The program itself, started by a test in a home of the test's own (its own XDG folders and
// runtime folder) with developer mode on, so that its log tells what it did. Whatever a test
// started is stopped after it.
class ProgramTest : public testing::Test {
protected:
    // `lineTimeoutMs`: how long a line of the log is waited for.
    ProgramTest(QString programPath, int lineTimeoutMs);

    void TearDown() override;

    // The runtime folder (the user's alone) and settings in developer mode; those of a user who went
    // through the first run when `onboardingCompleted`, so no onboarding holds the triggers back.
    // Fails the test fatally when the home cannot be made.
    void prepareHome(bool onboardingCompleted);
    QString configFolder() const;
    QString runtimeFolder() const;
    // The test's environment with the home's folders in place of the user's.
    QProcessEnvironment homeEnvironment() const;
    // The home's environment as a desktop session starts a user's programs: no QT_QPA_PLATFORM.
    QProcessEnvironment sessionEnvironment() const;
    // `tallowmark --toggle-card`, as a key of the desktop runs it; its exit status.
    int toggleCard(const QProcessEnvironment &environment);

    QProcess &start(const QProcessEnvironment &environment);

    // Waits until the program wrote a line holding the text, `count` times in all.
    bool waitForLine(QProcess &process, const QString &text, int count = 1);
    QString logOf(QProcess &process);

    // Types a note into the card, which has the keyboard, and waits until the program has saved
    // `savedCount` items in all.
    bool typeNote(QProcess &process, const QString &text, int savedCount = 1);

    // The stored items as "type|content|context key", read from the program's database file as
    // another reader of it would.
    QString databasePath() const;
    QStringList storedItems() const;

    // Another program's editor window on a project: "<file> - <project> - Visual Studio Code".
    static X11TestClient::WindowOptions editorWindow(const QString &title);

    const QString programPath;
    QTemporaryDir home;

private:
    int m_lineTimeoutMs;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    std::map<QProcess *, QString> m_logs;
};

} // namespace tallowmark
