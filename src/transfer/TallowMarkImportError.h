#pragma once

#include <QString>

#include <stdexcept>

namespace tallowmark {

// The import's own failures; what() is the sentence shown for them.
class TallowMarkImportError final : public std::runtime_error {
public:
    enum class Case { invalidBackupBundle, unreadableBackupPayload, notEnoughSpace };

    static TallowMarkImportError invalidBackupBundle() { return TallowMarkImportError(Case::invalidBackupBundle); }
    static TallowMarkImportError unreadableBackupPayload() { return TallowMarkImportError(Case::unreadableBackupPayload); }
    // The package's files need more room than the data folder's disk has left.
    static TallowMarkImportError notEnoughSpace(qint64 neededBytes, qint64 availableBytes);

    Case errorCase() const { return m_case; }
    QString errorDescription() const { return QString::fromUtf8(what()); }

    bool operator==(const TallowMarkImportError &other) const { return m_case == other.m_case; }

private:
    explicit TallowMarkImportError(Case errorCase);
    TallowMarkImportError(Case errorCase, const QString &description);

    Case m_case;
};

} // namespace tallowmark
