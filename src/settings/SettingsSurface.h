#pragma once

#include <QWidget>

class QVBoxLayout;

namespace tallowmark {

class DashboardGlassBackground;

// The rounded card that groups a settings page's content (and the window's sidebar): glass while
// the card style is frosted and transparency is not reduced, a flat fill otherwise, with a faint
// outline. Content goes into its column.
class SettingsSurface final : public QWidget {
    Q_OBJECT

public:
    // The two settings every card follows, so that changing them redraws every card at once.
    struct Style {
        bool usesFrostedCards = true;
        bool reduceTransparency = false;

        bool operator==(const Style &) const = default;
    };

    struct Props {
        Style style;
        double cornerRadius = 24;
        double padding = 18;
        double spacing = 16;

        bool operator==(const Props &) const = default;
    };

    explicit SettingsSurface(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    void setStyle(Style style);
    const Props &props() const { return m_props; }
    bool drawsGlass() const;

    // The card's content column, children stacked from the top.
    QVBoxLayout *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    Props m_props;
    DashboardGlassBackground *m_glass;
    QVBoxLayout *m_content;
};

} // namespace tallowmark
