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

    static MemoryChangeNotifier &shared();

    void post(QObject *object);

signals:
    void tallowMarkMemoryDidChange(QObject *object);

private:
    MemoryChangeNotifier() = default;
};

} // namespace tallowmark
