#pragma once

#include "core/QuickCardTab.h"

#include <QWidget>

namespace tallowmark {

class TextLabel;

// What a tab of the quick card shows while it lists nothing: a title and up to two lines of help. A
// card with little room (a long error above) shows the title alone rather than cut lines.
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

    // Room for the title and the whole help; at least, room for the title, the help left out.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    int heightWith(bool help) const;

    Props m_props;
    TextLabel *m_title;
    TextLabel *m_help;
};

} // namespace tallowmark
