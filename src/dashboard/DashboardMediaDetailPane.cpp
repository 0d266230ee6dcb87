#include "dashboard/DashboardMediaDetailPane.h"

#include "core/ContextTitle.h"
#include "dashboard/DashboardButton.h"
#include "dashboard/DashboardLabels.h"
#include "dashboard/DashboardTheme.h"
#include "dashboard/DashboardTr.h"
#include "views/KeyboardNavigation.h"
#include "views/MediaThumbnailView.h"
#include "views/Painting.h"
#include "views/PlainTextEditor.h"
#include "views/PlatformTexts.h"
#include "views/RelativeAgeFormatter.h"
#include "views/TextLabel.h"
#include "views/UiWords.h"
#include "views/WindowBackdrop.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tallowmark {

namespace {

namespace MediaPane = DashboardTheme::MediaPane;
using Role = DashboardButton::Role;

} // namespace

DashboardMediaDetailPane::DashboardMediaDetailPane(ImageCache &images, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_images(images)
    , m_callbacks(std::move(callbacks))
{
    setFixedWidth(int(DashboardTheme::MediaPane::width));
    m_title = new TextLabel({{}, Theme::font(MediaPane::titleFontSize, QFont::DemiBold), Theme::primaryText, 1}, this);
    m_thumbnail = new MediaThumbnailView(m_images, {std::nullopt, std::nullopt, MediaPane::thumbnailSize, MediaPane::thumbnailCornerRadius, true}, this);
    const QFont datesFont = Theme::font(MediaPane::datesFontSize, QFont::Medium);
    m_updated = new TextLabel({{}, datesFont, MediaPane::dates, 1}, this);
    m_created = new TextLabel({{}, datesFont, MediaPane::dates, 1}, this);
    auto *datesColumn = new QVBoxLayout;
    datesColumn->setContentsMargins(0, 0, 0, 0);
    datesColumn->setSpacing(int(MediaPane::datesSpacing));
    datesColumn->addWidget(m_updated);
    datesColumn->addWidget(m_created);

    m_editorSurface = new DashboardGlassBackground({MediaPane::editorTint, MediaPane::editorCornerRadius, Material::ultraThin}, this);
    m_editor = new PlainTextEditor(MediaPane::editorFontSize, m_editorSurface);
    KeyboardNavigation::markRingFrame(m_editorSurface);
    KeyboardNavigation::setRingRadius(m_editorSurface, MediaPane::editorCornerRadius);
    m_editor->setAccessibleName(DashboardTr::tr("Caption"));
    m_editor->setFixedHeight(int(MediaPane::editorMinimumHeight));
    auto *editorLayout = new QVBoxLayout(m_editorSurface);
    const int inset = int(MediaPane::editorPadding);
    editorLayout->setContentsMargins(inset, inset, inset, inset);
    editorLayout->addWidget(m_editor);
    // Return breaks the line; only the button saves.
    connect(m_editor, &QTextEdit::textChanged, this, [this] {
        if (!m_settingDraft && m_callbacks.onDraftEdited)
            m_callbacks.onDraftEdited(m_editor->toPlainText());
    });

    const auto makeButton = [this](const QString &title, Role role, const std::function<void()> &onClick) {
        auto *button = new DashboardButton(PlatformTexts::text(title), role, this);
        connect(button, &QAbstractButton::clicked, this, onClick);
        m_buttons.push_back(button);
        return button;
    };
    const auto action = [this](DashboardItemAction which) {
        return [this, which] {
            if (m_callbacks.onAction)
                m_callbacks.onAction(which);
        };
    };
    DashboardButton *save = makeButton(DashboardTr::tr("Save Caption"), Role::prominent, [this] {
        if (m_callbacks.onSaveCaption)
            m_callbacks.onSaveCaption(m_editor->toPlainText());
    });
    m_pin = makeButton(DashboardTr::tr("Pin"), Role::bordered, action(DashboardItemAction::togglePin));
    DashboardButton *copy = makeButton(UiWords::copyImage.toString(), Role::bordered, action(DashboardItemAction::copyMedia));
    DashboardButton *reveal =
        makeButton(QStringLiteral("Reveal in Finder"), Role::bordered, action(DashboardItemAction::revealMedia));
    m_contextKey =
        makeButton(DashboardTr::tr("Copy Context Key"), Role::bordered, action(DashboardItemAction::copyContextKey));
    DashboardButton *archive = makeButton(DashboardTr::tr("Archive"), Role::destructive, action(DashboardItemAction::archive));

    const auto row = [](std::initializer_list<QWidget *> widgets) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(int(MediaPane::buttonSpacing));
        for (QWidget *widget : widgets)
            line->addWidget(widget, 0, Qt::AlignVCenter);
        line->addStretch(1);
        return line;
    };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(int(MediaPane::padding), int(MediaPane::padding), int(MediaPane::padding), int(MediaPane::padding));
    layout->setSpacing(int(MediaPane::spacing));
    layout->addWidget(m_title);
    layout->addWidget(m_thumbnail);
    layout->addLayout(datesColumn);
    layout->addWidget(m_editorSurface);
    layout->addLayout(row({save, m_pin}));
    // Where a language's two names do not fit side by side, one stands above the other, uncut.
    const int room = int(MediaPane::width - 2 * MediaPane::padding);
    if (copy->sizeHint().width() + int(MediaPane::buttonSpacing) + reveal->sizeHint().width() <= room) {
        layout->addLayout(row({copy, reveal}));
    } else {
        layout->addLayout(row({copy}));
        layout->addLayout(row({reveal}));
    }
    layout->addLayout(row({m_contextKey}));
    layout->addLayout(row({archive}));
}

void DashboardMediaDetailPane::apply(const Props &props)
{
    const DashboardItem &item = props.item;
    setLabelText(*m_title, item.context ? polishedContextTitle(item.context->title) : QString());
    m_title->setVisible(item.context.has_value());
    // The whole image, letterboxed: a wide picture is not cut to a square.
    m_thumbnail->apply({item.attachment, std::nullopt, MediaPane::thumbnailSize, MediaPane::thumbnailCornerRadius, true});
    const QDateTime now = QDateTime::currentDateTimeUtc();
    setLabelText(*m_updated, DashboardTr::tr("Updated %1").arg(RelativeAgeFormatter::text(item.note.updatedAt, now)));
    setLabelText(*m_created, DashboardTr::tr("Created %1").arg(RelativeAgeFormatter::text(item.note.createdAt, now)));
    const QString pinTitle = item.note.pinned ? DashboardTr::tr("Unpin") : DashboardTr::tr("Pin");
    if (m_pin->text() != pinTitle) {
        m_pin->setText(pinTitle);
        m_pin->updateGeometry();
    }
    m_contextKey->setVisible(props.offersContextKey);
}

void DashboardMediaDetailPane::setDraft(const QString &text)
{
    m_settingDraft = true;
    m_editor->setPlainText(text);
    m_settingDraft = false;
}

QStringList DashboardMediaDetailPane::buttonTitles() const
{
    QStringList titles;
    for (const DashboardButton *button : m_buttons) {
        if (!button->isHidden())
            titles.append(button->text());
    }
    return titles;
}

QAbstractButton *DashboardMediaDetailPane::button(const QString &title) const
{
    for (DashboardButton *button : m_buttons) {
        if (button->text() == title && !button->isHidden())
            return button;
    }
    return nullptr;
}

void DashboardMediaDetailPane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    Painting::fillRounded(painter, bounds, MediaPane::cornerRadius, QColor(DashboardTheme::card));
    Painting::strokeRounded(painter, bounds, MediaPane::cornerRadius, QColor(DashboardTheme::stroke));
    // Under the editor's translucent surface, which lets it show.
    Painting::strokeRounded(painter, QRectF(m_editorSurface->geometry()), MediaPane::editorCornerRadius,
                            QColor(DashboardTheme::softStroke));
}

} // namespace tallowmark

#include "moc_DashboardMediaDetailPane.cpp"
