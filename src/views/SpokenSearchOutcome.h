#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace tallowmark {

// When what a search found is said to a screen reader: once for each finished query, that is once
// the answer to the query typed last is in and the typing has paused for a moment. A word typed
// letter by letter is said once, not at each letter; a query answered again (a reload, a list that
// changed under it) is not said again; a cleared search says nothing, and the same query typed anew
// after it is said again. The matches are counted only when they are to be said.
class SpokenSearchOutcome final : public QObject {
    Q_OBJECT

public:
    // How long the typing pauses before a query counts as finished.
    static constexpr int pauseMs = 1000;

    explicit SpokenSearchOutcome(std::function<qsizetype()> countMatches, QObject *parent = nullptr);

    // The search as it stands: its query (blank: no search) and whether its answer is in.
    void update(const QString &query, bool answered);

signals:
    // The outcome of the query typed last is to be said now.
    void due(qsizetype matches);

private:
    void sayIfDue();

    std::function<qsizetype()> m_countMatches;
    QTimer m_pause;
    QString m_query;
    bool m_answered = false;
    // The last query whose outcome was said.
    QString m_said;
};

} // namespace tallowmark
