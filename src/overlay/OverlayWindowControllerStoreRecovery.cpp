#include "overlay/OverlayWindowController.h"

#include "store/StoreProblem.h"
#include "store/StoreRecoveryAction.h"

namespace tallowmark {

void OverlayWindowController::setStoreRecovery(StoreRecoveryAction *action)
{
    m_storeRecovery = action;
    if (!action)
        return;
    connect(action, &StoreRecoveryAction::changed, this, &OverlayWindowController::followStoreRecovery);
    connect(action, &StoreRecoveryAction::finished, this, [this] {
        if (!m_storeRecovery || !m_storeRecovery->report())
            return;
        if (m_storeRecovery->reportIsFailure()) {
            setStorageErrorMessage(m_storeRecovery->report());
            return;
        }
        setStorageErrorMessage(std::nullopt);
        if (m_presentationState != OverlayPresentationState::closed)
            prepareStorageForLockedContext();
        showSaveStatus(*m_storeRecovery->report(), successStatusColor());
    });
    followStoreRecovery();
}

void OverlayWindowController::recoverStoreFromView()
{
    if (!m_storeRecovery || !m_storeRecovery->isOffered())
        return;
    log(QStringLiteral("store recovery started"));
    m_storeRecovery->start();
}

// Damage found while the card is open is said at once, whatever the card read before.
void OverlayWindowController::followStoreRecovery()
{
    const bool offered = m_storeRecovery && m_storeRecovery->isOffered();
    const bool newlyOffered = offered && !m_offersStoreRecovery;
    publish(m_offersStoreRecovery, offered, &OverlayWindowController::offersStoreRecoveryChanged);
    if (newlyOffered)
        setStorageErrorMessage(storeProblemSentence(StoreProblem::damaged));
}

} // namespace tallowmark
