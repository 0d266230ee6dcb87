#include "settings/SettingsDivider.h"

#include "views/SettingsTheme.h"

#include <QPainter>

namespace tallowmark {

SettingsDivider::SettingsDivider(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(Theme::SettingsLine::height));
}

QSize SettingsDivider::sizeHint() const
{
    return {0, int(Theme::SettingsLine::height)};
}

void SettingsDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(Theme::SettingsLine::fill));
}

} // namespace tallowmark

#include "moc_SettingsDivider.cpp"
