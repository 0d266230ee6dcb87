#include "platform/BrowserAccessibility.h"

#include "platform/ProcessWide.h"
#include "platform/linux/AtSpiBrowserAccessibility.h"

namespace tallowmark {

void BrowserAccessibility::readActiveTabLater(const BrowserWindow &window, std::chrono::milliseconds deadline,
                                              QObject *receiver, TabAnswered answered)
{
    QMetaObject::invokeMethod(
        receiver, [answered = std::move(answered), tab = readActiveTab(window, deadline)] { answered(tab); },
        Qt::QueuedConnection);
}

BrowserAccessibility &BrowserAccessibility::shared()
{
    return processWide<BrowserAccessibility>([] { return new AtSpiBrowserAccessibility; });
}

} // namespace tallowmark

#include "moc_BrowserAccessibility.cpp"
