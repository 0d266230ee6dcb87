#include "views/SearchBar.h"

#include "views/KeyboardNavigation.h"
#include "views/Painting.h"
#include "views/SymbolButton.h"
#include "views/Symbols.h"
#include "views/Theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace tallowmark {

SearchBar::SearchBar(Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
    , m_field(new QLineEdit(this))
    , m_clear(new SymbolButton({QString(SymbolName::xmarkCircleFill.toString()), Theme::SearchBar::symbolFontSize,
                                Theme::secondaryText, 0, std::nullopt, std::nullopt},
                               {[this] {
                                   // First the query is emptied, then the composer is asked for the keyboard.
                                   m_field->clear();
                                   if (m_callbacks.onFocusInput)
                                       m_callbacks.onFocusInput();
                               }},
                               this))
    , m_lastFocusRequest(m_props.focusRequest)
{
    using namespace Theme::SearchBar;
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    KeyboardNavigation::markRingFrame(this);
    KeyboardNavigation::setRingRadius(this, cornerRadius);

    m_field->setFrame(false);
    m_field->setPlaceholderText(QCoreApplication::translate("QuickCard", "Search this context..."));
    m_field->setAccessibleName(m_field->placeholderText());
    m_field->setFont(Theme::font(fieldFontSize, QFont::Medium));
    m_field->setAttribute(Qt::WA_TranslucentBackground);
    QPalette colours = m_field->palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Window, Qt::transparent);
    colours.setColor(QPalette::Text, Theme::primaryText);
    colours.setColor(QPalette::PlaceholderText, Theme::secondaryText);
    colours.setColor(QPalette::Highlight, Theme::systemBlue.withAlpha(0.45));
    colours.setColor(QPalette::HighlightedText, Theme::primaryText);
    m_field->setPalette(colours);
    m_field->setText(m_props.searchQuery);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clear->setVisible(!text.isEmpty());
        if (!m_showingCallerText && m_callbacks.onSearchQueryChange)
            m_callbacks.onSearchQueryChange(text);
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(paddingX), int(paddingY), int(paddingX), int(paddingY));
    row->setSpacing(int(spacing));
    // The magnifying glass: a symbol that takes no clicks.
    auto *glass = new SymbolButton({QString(SymbolName::magnifyingglass.toString()), symbolFontSize, Theme::secondaryText,
                                    0, std::nullopt, std::nullopt},
                                   {}, this);
    glass->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(glass, 0, Qt::AlignVCenter);
    row->addWidget(m_field, 1, Qt::AlignVCenter);
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    refresh();
}

void SearchBar::apply(Props props)
{
    m_props = std::move(props);
    refresh();
}

void SearchBar::refresh()
{
    if (m_field->text() != m_props.searchQuery) {
        m_showingCallerText = true;
        m_field->setText(m_props.searchQuery);
        m_showingCallerText = false;
    }
    m_clear->setVisible(!m_props.searchQuery.isEmpty());
    if (m_props.focusRequest == m_lastFocusRequest)
        return;
    m_lastFocusRequest = m_props.focusRequest;
    QTimer::singleShot(0, m_field, [field = QPointer<QLineEdit>(m_field)] {
        if (field && field->isVisible() && !field->hasFocus())
            field->setFocus(Qt::ShortcutFocusReason);
    });
}

void SearchBar::paintEvent(QPaintEvent *)
{
    using namespace Theme::SearchBar;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::fillRounded(painter, rect(), cornerRadius, QColor(fill));
    Painting::strokeRounded(painter, rect(), cornerRadius, QColor(stroke));
}

} // namespace tallowmark

#include "moc_SearchBar.cpp"
