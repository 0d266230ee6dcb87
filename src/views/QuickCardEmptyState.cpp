#include "views/QuickCardEmptyState.h"

#include "views/Painting.h"
#include "views/TextLabel.h"
#include "views/Theme.h"

#include <QCoreApplication>
#include <QLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace tallowmark {

QuickCardEmptyState::QuickCardEmptyState(Props props, QWidget *parent)
    : QWidget(parent)
    , m_props(props)
    , m_title(new TextLabel({}, this))
    , m_help(new TextLabel({}, this))
{
    using namespace Theme::EmptyState;
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto *column = new QVBoxLayout(this);
    // Its least size is its own (minimumSizeHint), not the layout's with the help in it.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    column->setContentsMargins(int(paddingX), int(paddingY), int(paddingX), int(paddingY));
    column->setSpacing(int(spacing));
    column->addWidget(m_title);
    column->addWidget(m_help);
    refresh();
}

void QuickCardEmptyState::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = props;
    refresh();
}

void QuickCardEmptyState::refresh()
{
    using namespace Theme::EmptyState;
    m_title->apply({title(m_props.tab), Theme::font(titleFontSize, QFont::DemiBold), Theme::EmptyState::title, 1});
    m_help->apply({help(m_props.tab), Theme::font(helpFontSize, QFont::Medium), Theme::secondaryText, helpMaxLines});
}

QString QuickCardEmptyState::title(QuickCardTab tab)
{
    switch (tab) {
    case QuickCardTab::notes: return QCoreApplication::translate("QuickCard", "No notes here yet.");
    case QuickCardTab::links: return QCoreApplication::translate("QuickCard", "No links saved here yet.");
    case QuickCardTab::tasks: return QCoreApplication::translate("QuickCard", "No tasks here yet.");
    case QuickCardTab::media: return QCoreApplication::translate("QuickCard", "No media here yet.");
    }
    return {};
}

QString QuickCardEmptyState::help(QuickCardTab tab)
{
    switch (tab) {
    case QuickCardTab::notes: return QCoreApplication::translate("QuickCard", "Write something you’ll want to remember next time.");
    case QuickCardTab::links: return QCoreApplication::translate("QuickCard", "Paste a URL to save one.");
    case QuickCardTab::tasks: return QCoreApplication::translate("QuickCard", "Use the Tasks tab to add one.");
    case QuickCardTab::media: return QCoreApplication::translate("QuickCard", "Paste an image to save one.");
    }
    return {};
}

int QuickCardEmptyState::heightWith(bool help) const
{
    using namespace Theme::EmptyState;
    const int inner = std::max(0, width() - 2 * int(paddingX));
    int height = 2 * int(paddingY) + m_title->heightForWidth(inner);
    if (help)
        height += int(spacing) + m_help->heightForWidth(inner);
    return height;
}

QSize QuickCardEmptyState::sizeHint() const
{
    return {QWidget::sizeHint().width(), heightWith(true)};
}

QSize QuickCardEmptyState::minimumSizeHint() const
{
    return {0, heightWith(false)};
}

void QuickCardEmptyState::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool roomForHelp = height() >= heightWith(true);
    if (m_help->isVisibleTo(this) != roomForHelp)
        m_help->setVisible(roomForHelp);
    // The help's lines follow the width.
    if (event->oldSize().width() != width())
        updateGeometry();
}

void QuickCardEmptyState::paintEvent(QPaintEvent *)
{
    using namespace Theme::EmptyState;
    QPainter painter(this);
    Painting::fillRounded(painter, rect(), cornerRadius, QColor(fill));
    Painting::strokeRounded(painter, rect(), cornerRadius, QColor(stroke));
}

} // namespace tallowmark

#include "moc_QuickCardEmptyState.cpp"
