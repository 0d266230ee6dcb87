#include "settings/SettingsFeedbackBanner.h"

#include "views/Painting.h"
#include "views/SettingsTheme.h"
#include "views/SymbolView.h"
#include "views/Symbols.h"
#include "views/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tallowmark {

namespace Banner = Theme::SettingsBanner;

namespace {

SymbolView::Props symbolProps(bool failed)
{
    if (failed)
        return {SymbolName::exclamationmarkTriangleFill.toString(), Banner::symbolFontSize, Banner::failureSymbol};
    return {SymbolName::checkmarkCircleFill.toString(), Banner::symbolFontSize, Banner::successSymbol};
}

TextLabel::Props messageProps(const QString &message)
{
    return {message, Theme::font(Banner::messageFontSize, QFont::Medium), Banner::message, 0};
}

} // namespace

SettingsFeedbackBanner::SettingsFeedbackBanner(Props props, QWidget *parent)
    : QWidget(parent)
    , m_props(props)
    , m_symbol(new SymbolView(symbolProps(props.failed), this))
    , m_message(new TextLabel(messageProps(props.message), this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(Banner::paddingX), int(Banner::paddingY), int(Banner::paddingX), int(Banner::paddingY));
    row->setSpacing(int(Banner::spacing));
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_message, 1, Qt::AlignVCenter);
}

void SettingsFeedbackBanner::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    m_symbol->apply(symbolProps(m_props.failed));
    m_message->apply(messageProps(m_props.message));
}

void SettingsFeedbackBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::fillRounded(painter, rect(), Banner::cornerRadius, QColor(Banner::fill));
    Painting::strokeRounded(painter, rect(), Banner::cornerRadius, QColor(Banner::stroke));
}

} // namespace tallowmark

#include "moc_SettingsFeedbackBanner.cpp"
