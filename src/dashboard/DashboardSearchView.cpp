#include "dashboard/DashboardSearchView.h"

#include "dashboard/DashboardSurfaces.h"
#include "dashboard/DashboardTheme.h"
#include "views/KeyboardNavigation.h"
#include "views/Symbols.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace tallowmark {

namespace {

// The magnifying glass, drawn at its font size.
class SearchSymbol final : public QWidget {
public:
    explicit SearchSymbol(QWidget *parent)
        : QWidget(parent)
    {
        const int side = int(std::ceil(Theme::symbolSide(DashboardTheme::Search::symbolFontSize)));
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        Symbols::paint(painter, QRectF(rect()), SymbolName::magnifyingglass, QColor(DashboardTheme::Search::symbol));
    }
};

} // namespace

DashboardSearchView::DashboardSearchView(Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_field(new QLineEdit(this))
{
    using namespace DashboardTheme::Search;
    KeyboardNavigation::markRingFrame(this);
    KeyboardNavigation::setRingRadius(this, cornerRadius);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(int(paddingX), int(paddingY), int(paddingX), int(paddingY));
    layout->setSpacing(int(spacing));
    layout->addWidget(new SearchSymbol(this), 0, Qt::AlignVCenter);
    layout->addWidget(m_field, 1);

    m_field->setFrame(false);
    m_field->setFont(Theme::font(fontSize));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, QColor(Theme::primaryText));
    palette.setColor(QPalette::PlaceholderText, QColor(Theme::secondaryText));
    m_field->setPalette(palette);
    m_field->setAccessibleName(props.placeholder);
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_props.query = text;
        if (m_callbacks.onQueryChanged)
            m_callbacks.onQueryChanged(text);
    });
    apply(std::move(props));
}

void DashboardSearchView::apply(Props props)
{
    if (m_field->text() != props.query)
        m_field->setText(props.query);
    if (m_field->placeholderText() != props.placeholder)
        m_field->setPlaceholderText(props.placeholder);
    m_props = std::move(props);
}

void DashboardSearchView::focusField()
{
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

bool DashboardSearchView::eventFilter(QObject *watched, QEvent *event)
{
    // Reached by Tab, Qt selects the field's text as the focus comes in and tells a reader of the
    // selection before it tells the focus: the reader then says nothing of the field. The field
    // takes the focus plainly, and its text is selected once the focus has been told.
    if (watched == m_field && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(m_field, &plain);
            QMetaObject::invokeMethod(
                m_field,
                [field = QPointer<QLineEdit>(m_field), text = m_field->text()] {
                    if (field && field->hasFocus() && field->text() == text)
                        field->selectAll();
                },
                Qt::QueuedConnection);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DashboardSearchView::paintEvent(QPaintEvent *)
{
    using namespace DashboardTheme::Search;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DashboardSurfaces::paintRounded(painter, QRectF(rect()), cornerRadius, fill, stroke);
}

} // namespace tallowmark

#include "moc_DashboardSearchView.cpp"
