#pragma once

#include "core/QuickCardTab.h"

#include <QWidget>

namespace tallowmark {

class TextLabel;

// What a tab of the quick card shows while it lists nothing: a title and a line of help.
class QuickCardEmptyState final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QuickCardTab tab = QuickCardTab::notes;

        bool operator==(const Props &) const = default;
    };

    explicit QuickCardEmptyState(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    static QString title(QuickCardTab tab);
    static QString help(QuickCardTab tab);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    Props m_props;
    TextLabel *m_title;
    TextLabel *m_help;
};

} // namespace tallowmark
