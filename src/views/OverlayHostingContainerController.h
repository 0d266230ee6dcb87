#pragma once

#include <QRegion>
#include <QWidget>

#include <optional>

namespace tallowmark {

// What the user sees as the body of the quick card and of the media preview: a rounded shape of
// radius 28 filled with the heads-up material darkened by a veil and a tint, outlined by a hairline,
// and the hosted root widget on top. It fills its panel, which leaves no room for a drop shadow.
// Without a compositor the panel cannot show clear corners, so the container shapes its window to
// the rounded outline instead, following the compositor as it starts and stops.
class OverlayHostingContainerController final : public QWidget {
    Q_OBJECT

public:
    // Takes the root widget and owns it.
    explicit OverlayHostingContainerController(QWidget *rootView, QWidget *parent = nullptr);

    QWidget *rootView() const { return m_rootView; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The rounded body in the panel's coordinates; empty while the container is no panel's content.
    QRegion bodyInWindow() const;

    QWidget *m_rootView;
    struct Shape {
        QSize panelSize;
        QRect body;
        QRegion region;
    };
    mutable std::optional<Shape> m_shape;
};

} // namespace tallowmark
