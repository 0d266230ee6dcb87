#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace tallowmark {

// A real screen reader listening to this process: Orca on the session's accessibility bus (the
// program runs under tests/support/with-accessibility-bus and a display), speaking through
// speech-dispatcher whose only output module writes each utterance as a line to a file. Both run
// in a home of their own, so the user's settings are neither read nor touched.
class ScreenReaderSession final {
public:
    // One at a time, made on first use: Orca takes seconds to come up. `language` ("de"): Orca
    // speaks that language, as a user's Orca in a session of that language, its own words and the
    // names of roles included (a session in another language is stopped first). Empty: English.
    static ScreenReaderSession &shared(const QString &language = {});
    // Stops Orca and speech-dispatcher while the application still runs (a test's TearDown): a
    // static left to the end of the program would outlive the event loop its processes need.
    static void stop();
    ~ScreenReaderSession();

    // Empty when Orca speaks; else why it does not.
    const QString &failure() const { return m_failure; }

    // What was spoken since the last mark(), one utterance a line, blank lines left out.
    QStringList said() const;
    void mark();
    // Turns this thread's events until an utterance since the mark contains the text.
    bool waitFor(const QString &text, int timeoutMs = 10000) const;
    // Turns this thread's events until nothing new was spoken for quietMs (at most timeoutMs).
    void waitForQuiet(int quietMs = 700, int timeoutMs = 8000) const;
    // How many utterances since the mark contain the text.
    int count(const QString &text) const;

    // Presses keys (X key names, "Tab", "KP_Up") on the display as a person does, through the X
    // server: the reader meets them as it meets a user's, with their key codes. True when sent.
    static bool pressKeys(const QStringList &keys);
    // Holds keys ("KP_Page_Up") down until the reader says something since the mark, then lets them
    // go; true when it spoke. Orca 51 handles a key once its release has come too, and takes a review
    // key whose release came first for a new review from the focus; a person's key is still down.
    bool holdKeysUntilSaid(const QString &keys, int timeoutMs);

private:
    explicit ScreenReaderSession(const QString &language);
    static bool xdotool(const QString &command, const QStringList &keys);
    QStringList allLines() const;

    QString m_language;
    QTemporaryDir m_home;
    QString m_spokenFile;
    std::unique_ptr<QProcess> m_speech;
    std::unique_ptr<QProcess> m_orca;
    qsizetype m_marked = 0;
    QString m_failure;
};

} // namespace tallowmark
