#include "store/MemoryChangeNotifier.h"

namespace tallowmark {

MemoryChangeNotifier &MemoryChangeNotifier::shared()
{
    static MemoryChangeNotifier notifier;
    return notifier;
}

void MemoryChangeNotifier::post(QObject *object)
{
    emit tallowMarkMemoryDidChange(object);
}

} // namespace tallowmark
