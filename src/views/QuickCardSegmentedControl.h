#pragma once

#include "core/QuickCardTab.h"
#include "views/TextBlock.h"

#include <QFont>
#include <QRectF>
#include <QWidget>

#include <array>
#include <functional>

namespace tallowmark {

// The Notes, Links, Tasks and Media tab switcher of the quick card. Clicking a tab reports it, also
// when it is already selected. The onboarding window's sample card draws it with input switched off.
class QuickCardSegmentedControl final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QuickCardTab selectedTab = QuickCardTab::notes;
        bool interactive = true;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        std::function<void(QuickCardTab)> onSelectTab;
    };

    QuickCardSegmentedControl(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    const Props &props() const { return m_props; }

    // What a press on the tab does (a screen reader's press comes here).
    void select(QuickCardTab tab);

    static QString label(QuickCardTab tab);
    static QStringView symbol(QuickCardTab tab);
    // Where each tab's button lies, in the control's coordinates.
    QRectF tabRect(QuickCardTab tab) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // With its label; shownWidth: as drawn at the control's width, narrow being compact().
    double buttonWidth(QuickCardTab tab) const;
    double shownWidth(QuickCardTab tab, bool narrow) const;
    // Every tab's tabRect, placed in one pass.
    std::array<QRectF, allQuickCardTabs.size()> tabRects() const;
    double buttonHeight() const;
    // Narrower than every label needs (a long language): the other tabs show their symbol alone.
    bool compact() const;

    // The labels' widths, measured again only when the font or a label changes: every tab's place
    // needs them all, and measuring shapes the text anew.
    double labelWidth(QuickCardTab tab) const;

    Props m_props;
    Callbacks m_callbacks;
    std::optional<QuickCardTab> m_pressed;
    struct MeasuredLabel {
        QString text;
        double width = 0;
        // As drawn in the room it had at the last paint.
        double room = -1;
        TextBlock line;
    };
    // The label laid out in the room, kept while room, font and text stay.
    const TextBlock &labelLine(QuickCardTab tab, double room) const;
    mutable QFont m_measuredFont;
    mutable std::array<MeasuredLabel, allQuickCardTabs.size()> m_measuredLabels;
};

} // namespace tallowmark
