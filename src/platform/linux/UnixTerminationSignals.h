#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace tallowmark {

// The desktop's own ways of ending a program (SIGTERM from the session or `kill`, SIGINT from a
// terminal's Ctrl+C, SIGHUP when the terminal goes) become one call on the main thread, so they
// end the program through the same shut-down as Quit. One instance per process.
class UnixTerminationSignals final : public QObject {
    Q_OBJECT

public:
    explicit UnixTerminationSignals(std::function<void()> onTerminationRequested, QObject *parent = nullptr);
    // Gives the signals their default handling back.
    ~UnixTerminationSignals() override;

    // False when the signals could not be caught; they then end the program at once, as before.
    bool isActive() const { return m_notifier != nullptr; }

private:
    void drain();

    std::function<void()> m_onTerminationRequested;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace tallowmark
