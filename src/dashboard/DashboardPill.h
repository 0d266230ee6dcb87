#pragma once

#include "dashboard/DashboardTheme.h"

#include <QAbstractButton>
#include <QFont>
#include <QSizeF>
#include <QString>

class QPainter;
class QRectF;

namespace tallowmark {

// The dashboard's two small capsule buttons: the action pill (stronger) and the secondary pill.
// Pressing dims the label and brightens the fill; the outline stays.
enum class DashboardPillStyle { action, secondary };

namespace DashboardPill {

const DashboardTheme::PillLook &look(DashboardPillStyle style);
QFont font();
QSizeF size(const QString &title);
void paint(QPainter &painter, const QRectF &rect, const QString &title, DashboardPillStyle style, bool pressed);

} // namespace DashboardPill

// A pill as a button of its own, for places outside a painted list.
class DashboardPillButton final : public QAbstractButton {
    Q_OBJECT

public:
    DashboardPillButton(const QString &title, DashboardPillStyle style, QWidget *parent = nullptr);

    DashboardPillStyle style() const { return m_style; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DashboardPillStyle m_style;
};

} // namespace tallowmark
