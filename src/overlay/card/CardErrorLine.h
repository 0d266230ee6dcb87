#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <optional>

namespace tallowmark {

class StoreRecoveryAction;

// The line under the card's header that says why the store failed the card, whether the lists could
// be read at all, and the "Recover" action beside a damaged store's sentence.
class CardErrorLine final : public QObject {
    Q_OBJECT

public:
    // The card's sentences in English, as tests compare them; the card shows them in the user's
    // language ("QuickCard" catalogue).
    static inline const QString storageUnavailableMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "Local storage unavailable. Try restarting TallowMark."));
    // An edit whose item was deleted elsewhere (a data clear, an import): nothing was stored.
    static inline const QString editedItemGoneMessage =
        QStringLiteral(QT_TRANSLATE_NOOP("QuickCard", "This item no longer exists. Your text is kept."));
    // The store's failure in the user's words where the store knows them, else the storage message.
    static QString storageMessageFor(const std::exception &error);
    // A save's own failure sentence ("Couldn’t save this item. Try again.") with the store's reason
    // in place of its advice when the store knows one.
    static QString saveFailureMessage(const QString &failed, const std::exception &error);

    explicit CardErrorLine(QObject *parent = nullptr);

    const std::optional<QString> &message() const { return m_message; }
    void setMessage(std::optional<QString> message);
    // The lists could not be read: what they hold is not what is stored, so no view says "empty".
    bool listsUnreadable() const { return m_listsUnreadable; }
    void setListsUnreadable(bool unreadable);
    // A read-only store's sentence, which stays on the card while its lists load.
    const std::optional<QString> &readOnlyStoreMessage() const { return m_readOnlyStoreMessage; }
    void setReadOnlyStoreMessage(std::optional<QString> message) { m_readOnlyStoreMessage = std::move(message); }

    // The "Recover" action; set once by the window coordinator.
    void setStoreRecovery(StoreRecoveryAction *action);
    bool offersStoreRecovery() const { return m_offersStoreRecovery; }
    void recoverStore();

signals:
    void messageChanged();
    void listsUnreadableChanged();
    void offersStoreRecoveryChanged();
    // A recovery succeeded: the line is cleared, the report is the sentence to show.
    void storeRecovered(const QString &report);

private:
    void followStoreRecovery();

    std::optional<QString> m_message;
    bool m_listsUnreadable = false;
    std::optional<QString> m_readOnlyStoreMessage;
    QPointer<StoreRecoveryAction> m_storeRecovery;
    bool m_offersStoreRecovery = false;
};

} // namespace tallowmark
