#pragma once

#include <QObject>

namespace tallowmark {

// The item-change notification "tallowMarkMemoryDidChange": one process-wide notifier whose signal
// fires after each successful item write, on the writer's thread, with the writing repository as
// object. It says only that some item changed; observers reload what they show.
class MemoryChangeNotifier final : public QObject {
    Q_OBJECT

public:
    static constexpr const char *notificationName = "tallowMarkMemoryDidChange";

    // The program's one notifier; tests make their own.
    static MemoryChangeNotifier &shared();

    MemoryChangeNotifier() = default;

    void post(QObject *object);

signals:
    void tallowMarkMemoryDidChange(QObject *object);
};

} // namespace tallowmark
