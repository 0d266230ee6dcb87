#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>

namespace tallowmark {

// One running program per user session. The first start holds a lock file in the user's runtime
// folder and listens on a local socket beside it; a later start hands its request to the first one
// over that socket and ends. Two starts at once cannot both win the lock, and the lock of a program
// that was killed is taken over.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        // This process runs the program.
        primary,
        // The running program took the request; this process ends.
        handedOver,
        // Neither: errorText says why.
        failed,
    };

    // folder: where the lock and the socket live (the user's runtime folder, $XDG_RUNTIME_DIR).
    explicit SingleInstance(const QString &folder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The user's runtime folder.
    static QString defaultFolder();

    // Takes the lock, or hands the request to the program that holds it. A program that holds the
    // lock but does not listen yet (it is starting) is waited for, up to `patience`.
    Outcome claim(std::chrono::milliseconds patience = std::chrono::seconds(5));

    // `tallowmark --toggle-card`: asks the running program to toggle its card as the shortcut does.
    // False when no program answers.
    bool requestCardToggle();

    const QString &errorText() const { return m_errorText; }
    QString lockPath() const;
    QString socketPath() const;

signals:
    // Another start of the program asked for its window.
    void anotherStartRequested();
    // A `tallowmark --toggle-card` asked for the card.
    void cardToggleRequested();

private:
    bool listen();
    bool handOver(QByteArrayView request);
    void answer(QLocalSocket *connection);

    QString m_folder;
    QLockFile m_lock;
    QLocalServer m_server;
    QString m_errorText;
};

} // namespace tallowmark
