#include "store/MemoryChangeNotifier.h"

#include "platform/ProcessWide.h"

namespace tallowmark {

MemoryChangeNotifier &MemoryChangeNotifier::shared()
{
    return processWide<MemoryChangeNotifier>([] { return new MemoryChangeNotifier; });
}

void MemoryChangeNotifier::post(QObject *object)
{
    emit tallowMarkMemoryDidChange(object);
}

} // namespace tallowmark

#include "moc_MemoryChangeNotifier.cpp"
