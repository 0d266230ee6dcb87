#include "overlay/card/CardErrorLine.h"

#include "overlay/card/CardSupport.h"
#include "store/StoreProblem.h"
#include "store/StoreRecoveryAction.h"
#include "views/Translated.h"

namespace tallowmark {

QString CardErrorLine::storageMessageFor(const std::exception &error)
{
    return storeProblemSentence(storeProblemOf(error)).value_or(storageUnavailableMessage);
}

QString CardErrorLine::saveFailureMessage(const QString &failed, const std::exception &error)
{
    return failureSentence(translated("QuickCard", failed), error);
}

CardErrorLine::CardErrorLine(QObject *parent)
    : QObject(parent)
{
}

void CardErrorLine::setMessage(std::optional<QString> message)
{
    publish(this, m_message, std::move(message), &CardErrorLine::messageChanged);
}

void CardErrorLine::setListsUnreadable(bool unreadable)
{
    publish(this, m_listsUnreadable, unreadable, &CardErrorLine::listsUnreadableChanged);
}

void CardErrorLine::setStoreRecovery(StoreRecoveryAction *action)
{
    m_storeRecovery = action;
    if (!action)
        return;
    connect(action, &StoreRecoveryAction::changed, this, &CardErrorLine::followStoreRecovery);
    connect(action, &StoreRecoveryAction::finished, this, [this] {
        if (!m_storeRecovery || !m_storeRecovery->report())
            return;
        if (m_storeRecovery->reportIsFailure()) {
            setMessage(m_storeRecovery->report());
            return;
        }
        setMessage(std::nullopt);
        emit storeRecovered(*m_storeRecovery->report());
    });
    followStoreRecovery();
}

void CardErrorLine::recoverStore()
{
    if (!m_storeRecovery || !m_storeRecovery->isOffered())
        return;
    cardLog(QStringLiteral("store recovery started"));
    m_storeRecovery->start();
}

// Damage found while the card is open is said at once, whatever the card read before.
void CardErrorLine::followStoreRecovery()
{
    const bool offered = m_storeRecovery && m_storeRecovery->isOffered();
    const bool newlyOffered = offered && !m_offersStoreRecovery;
    publish(this, m_offersStoreRecovery, offered, &CardErrorLine::offersStoreRecoveryChanged);
    if (newlyOffered)
        setMessage(storeProblemSentence(StoreProblem::damaged));
}

} // namespace tallowmark
