#include "dashboard/DashboardNoticeBand.h"

#include "dashboard/DashboardLabels.h"
#include "dashboard/DashboardTheme.h"
#include "views/Painting.h"
#include "views/SymbolView.h"
#include "views/Symbols.h"
#include "views/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tallowmark {

namespace Notice = DashboardTheme::Notice;

DashboardNoticeBand::DashboardNoticeBand(QWidget *parent)
    : QWidget(parent)
    , m_text(new TextLabel({{}, Theme::font(Notice::fontSize, QFont::Medium), Notice::text, 0}, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *symbol = new SymbolView({SymbolName::infoCircle.toString(), Notice::symbolFontSize, Notice::symbol}, this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(Notice::paddingX), int(Notice::paddingY), int(Notice::paddingX), int(Notice::paddingY));
    row->setSpacing(int(Notice::spacing));
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    setVisible(false);
}

void DashboardNoticeBand::apply(const std::optional<QString> &notice)
{
    setLabelText(*m_text, notice.value_or(QString()));
    setVisible(notice.has_value());
}

QString DashboardNoticeBand::text() const
{
    return m_text->props().text;
}

void DashboardNoticeBand::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::fillRounded(painter, QRectF(rect()), Notice::cornerRadius, QColor(Notice::fill));
    Painting::strokeRounded(painter, QRectF(rect()), Notice::cornerRadius, QColor(Notice::stroke));
}

} // namespace tallowmark

#include "moc_DashboardNoticeBand.cpp"
