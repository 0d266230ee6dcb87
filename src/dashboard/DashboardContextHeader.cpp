#include "dashboard/DashboardContextHeader.h"

#include "dashboard/DashboardButton.h"
#include "dashboard/DashboardContextPage.h"
#include "dashboard/DashboardLabels.h"
#include "dashboard/DashboardPill.h"
#include "dashboard/DashboardTheme.h"
#include "dashboard/DashboardTr.h"
#include "views/AccessibleControls.h"
#include "views/CapsuleButton.h"
#include "views/KeyboardNavigation.h"
#include "views/Painting.h"
#include "views/TextLabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tallowmark {

namespace {

namespace ContextPage = DashboardTheme::ContextPage;

// A faint rounded surface that shows where the new name is typed.
class FieldSurface final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::fillRounded(painter, QRectF(rect()), ContextPage::renameFieldCornerRadius, QColor(ContextPage::renameFieldFill));
        Painting::strokeRounded(painter, QRectF(rect()), ContextPage::renameFieldCornerRadius, QColor(ContextPage::renameFieldStroke));
    }
};

CapsuleButton::Props kindBadge(const QString &title)
{
    CapsuleButton::Props props;
    props.text = title;
    props.style = {ContextPage::badgeFontSize, QFont::DemiBold, Theme::secondaryText, ContextPage::badgeFill, std::nullopt, ContextPage::badgePaddingX,
                   ContextPage::badgePaddingY};
    props.interactive = false;
    return props;
}

} // namespace

DashboardContextHeader::DashboardContextHeader(Props props, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
{
    m_icon = new ContextIconView(m_props.icon, this);
    m_title = new TextLabel({m_props.title, Theme::font(ContextPage::titleFontSize, QFont::DemiBold), Theme::primaryText, 1}, this);
    AccessibleControls::markHeading(m_title);
    m_kind = new CapsuleButton(kindBadge(m_props.kindTitle), {}, this);
    m_subtitle = new TextLabel({m_props.subtitle, Theme::font(ContextPage::subtitleFontSize, QFont::Medium), ContextPage::subtitle, 1}, this);

    auto *viewing = new QWidget(this);
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(int(ContextPage::titleRowSpacing));
    titleRow->addWidget(m_title, 0, Qt::AlignVCenter);
    titleRow->addWidget(m_kind, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    auto *viewingLayout = new QVBoxLayout(viewing);
    viewingLayout->setContentsMargins(0, 0, 0, 0);
    viewingLayout->setSpacing(int(ContextPage::titleColumnSpacing));
    viewingLayout->addLayout(titleRow);
    viewingLayout->addWidget(m_subtitle);

    auto *renaming = new QWidget(this);
    auto *fieldSurface = new FieldSurface(renaming);
    m_field = new QLineEdit(fieldSurface);
    m_field->setFrame(false);
    m_field->setFont(Theme::font(ContextPage::renameFontSize, QFont::DemiBold));
    m_field->setPlaceholderText(DashboardTr::tr("Context title"));
    m_field->setAccessibleName(DashboardTr::tr("Context title"));
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, QColor(Theme::primaryText));
    palette.setColor(QPalette::PlaceholderText, QColor(Theme::secondaryText));
    m_field->setPalette(palette);
    // Typing again takes the reason for a refused name away.
    connect(m_field, &QLineEdit::textEdited, this, [this] { showProblem({}); });
    // Return in the field saves, as Save does (eventFilter).
    m_field->installEventFilter(this);
    m_save = new DashboardButton(DashboardTr::tr("Save"), DashboardButton::Role::prominent, renaming);
    m_cancel = new DashboardButton(DashboardTr::tr("Cancel"), DashboardButton::Role::bordered, renaming);
    connect(m_save, &QAbstractButton::clicked, this, &DashboardContextHeader::save);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { setRenaming(false); });
    m_problem = new TextLabel({{}, Theme::font(ContextPage::renameProblemFontSize, QFont::Medium), ContextPage::renameProblemText, 1}, renaming);
    m_problem->hide();
    auto *fieldLayout = new QHBoxLayout(fieldSurface);
    fieldLayout->setContentsMargins(int(ContextPage::renameFieldPaddingX), int(ContextPage::renameFieldPaddingY), int(ContextPage::renameFieldPaddingX),
                                    int(ContextPage::renameFieldPaddingY));
    fieldLayout->addWidget(m_field);
    auto *fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(0, 0, 0, 0);
    fieldRow->setSpacing(int(ContextPage::renameRowSpacing));
    fieldRow->addWidget(fieldSurface, 1, Qt::AlignVCenter);
    fieldRow->addWidget(m_save, 0, Qt::AlignVCenter);
    fieldRow->addWidget(m_cancel, 0, Qt::AlignVCenter);
    auto *renamingLayout = new QVBoxLayout(renaming);
    renamingLayout->setContentsMargins(0, 0, 0, 0);
    renamingLayout->setSpacing(int(ContextPage::titleColumnSpacing));
    renamingLayout->addStretch(1);
    renamingLayout->addLayout(fieldRow);
    renamingLayout->addWidget(m_problem);
    renamingLayout->addStretch(1);

    auto *modes = new QWidget(this);
    m_modes = new QStackedLayout(modes);
    m_modes->addWidget(viewing);
    m_modes->addWidget(renaming);

    m_rename = new DashboardPillButton(DashboardTr::tr("Rename"), DashboardPillStyle::secondary, this);
    connect(m_rename, &QAbstractButton::clicked, this, &DashboardContextHeader::startRenaming);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(ContextPage::headerSpacing));
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    layout->addWidget(modes, 1, Qt::AlignVCenter);
    layout->addWidget(m_rename, 0, Qt::AlignVCenter);
    m_field->setText(m_props.title);
}

void DashboardContextHeader::apply(Props props)
{
    const bool otherContext = props.context.id != m_props.context.id;
    m_props = std::move(props);
    m_icon->apply(m_props.icon);
    setLabelText(*m_title, m_props.title);
    m_kind->apply(kindBadge(m_props.kindTitle));
    setLabelText(*m_subtitle, m_props.subtitle);
    // Another context closes the field unsaved; a reload of the same one leaves what is typed.
    if (otherContext)
        setRenaming(false);
}

QString DashboardContextHeader::renameProblem() const
{
    return m_problem->isHidden() ? QString() : m_problem->props().text;
}

QAbstractButton &DashboardContextHeader::renameButton()
{
    return *m_rename;
}

QAbstractButton &DashboardContextHeader::saveButton()
{
    return *m_save;
}

QAbstractButton &DashboardContextHeader::cancelButton()
{
    return *m_cancel;
}

void DashboardContextHeader::startRenaming()
{
    // Pressed again while renaming: the display title replaces what was typed.
    m_field->setText(m_props.title);
    showProblem({});
    m_renaming = true;
    m_modes->setCurrentIndex(1);
    // The name is typed at once, over the old one.
    m_field->selectAll();
    m_field->setFocus(Qt::OtherFocusReason);
}

bool DashboardContextHeader::eventFilter(QObject *watched, QEvent *event)
{
    // Taken here, not passed on: the keyboard is on Rename once the field closes, and Return
    // going on would press it.
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            save();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DashboardContextHeader::save()
{
    const QString draft = m_field->text();
    if (const std::optional<QString> problem = DashboardContextPage::renameProblem(draft)) {
        showProblem(*problem);
        return;
    }
    if (m_callbacks.onRename)
        m_callbacks.onRename(draft);
    setRenaming(false);
}

void DashboardContextHeader::setRenaming(bool renaming)
{
    if (!renaming) {
        m_field->setText(m_props.title);
        showProblem({});
    }
    // The keyboard leaving the field comes back to Rename; first, so that hiding the field does not
    // pass the focus on to whatever follows it in between.
    QWidget *focus = QApplication::focusWidget();
    if (!renaming && focus && focus != m_rename && isAncestorOf(focus))
        KeyboardNavigation::focusByKeyboard(m_rename);
    m_renaming = renaming;
    m_modes->setCurrentIndex(renaming ? 1 : 0);
}

void DashboardContextHeader::showProblem(const QString &problem)
{
    setLabelText(*m_problem, problem);
    m_problem->setVisible(!problem.isEmpty());
}

} // namespace tallowmark

#include "moc_DashboardContextHeader.cpp"
