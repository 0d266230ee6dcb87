#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace tallowmark {

// Which listed item the card has selected, which one the expanded view edits inline, and which image
// it previews inside the card.
class CardSelection final : public QObject {
    Q_OBJECT

public:
    explicit CardSelection(QObject *parent = nullptr);

    const std::optional<QString> &selectedItemID() const { return m_selectedItemID; }
    const std::optional<QString> &inlineEditingItemID() const { return m_inlineEditingItemID; }
    const std::optional<QString> &previewedMediaNoteID() const { return m_previewedMediaNoteID; }

    void select(std::optional<QString> id);
    void editInline(std::optional<QString> id);
    void preview(std::optional<QString> id);
    // Selected, edited and previewed: none of them.
    void clear();

signals:
    void selectedItemIDChanged();
    void inlineEditingItemIDChanged();
    void previewedMediaNoteIDChanged();

private:
    std::optional<QString> m_selectedItemID;
    std::optional<QString> m_inlineEditingItemID;
    std::optional<QString> m_previewedMediaNoteID;
};

} // namespace tallowmark
