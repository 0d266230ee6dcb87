#include "settings/DebugSettingsView.h"

#include "settings/SelectableText.h"
#include "settings/SettingsDivider.h"
#include "settings/SettingsGroupTitle.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsText.h"
#include "views/SettingsTheme.h"
#include "views/TextLabel.h"
#include "views/ToggleSwitch.h"

#include <QVBoxLayout>

namespace tallowmark {

namespace Debug = Theme::DebugPage;
namespace Page = Theme::SettingsPage;

namespace {

// A label over its value, the value selectable for copying.
class InspectorLine final : public QWidget {
public:
    InspectorLine(const DebugSettingsView::Reading &reading, QWidget *parent)
        : QWidget(parent)
        , m_value(new SelectableText(valueProps(reading.value), this))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(int(Debug::lineSpacing));
        column->addWidget(new TextLabel({reading.label, Theme::font(Debug::labelFontSize, QFont::DemiBold), Debug::label, 0}, this));
        column->addWidget(m_value);
    }

    void setValue(const QString &value) { m_value->apply(valueProps(value)); }

private:
    static SelectableText::Props valueProps(const QString &value)
    {
        return {value, Theme::monospacedFont(Debug::valueFontSize), Debug::value};
    }

    SelectableText *m_value;
};

SettingsRow::Props valueRowProps(const DebugSettingsView::Reading &reading)
{
    return {reading.label, reading.value, true, true};
}

bool sameLabels(const QList<DebugSettingsView::Reading> &a, const QList<DebugSettingsView::Reading> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].label != b[i].label)
            return false;
    }
    return true;
}

} // namespace

DebugSettingsView::DebugSettingsView(Props props, Callbacks callbacks, QWidget *parent)
    : SettingsPageView(SettingsText::tr("Debug"),
                       SettingsText::tr("Live context details and reset tools for setup, permissions, and trigger "
                                        "troubleshooting."),
                       parent)
    , m_props(std::move(props))
    , m_callbacks(std::move(callbacks))
{
    addFeedbackBanner();

    SettingsSurface *controls = addCard(Page::cardSpacing);
    controls->content()->addWidget(new SettingsGroupTitle({SettingsText::tr("Developer Controls"), std::nullopt}, controls));
    m_developerMode = addSwitch(controls, SettingsText::tr("Keep developer tools visible"),
                                SettingsText::tr("Leave this section available in Settings."), &Callbacks::onSetDeveloperMode);
    controls->content()->addWidget(new SettingsDivider(controls));
    m_contextInspectorSwitch = addSwitch(controls, SettingsText::tr("Show context inspector"),
                                         SettingsText::tr("Reveal the current app, window, context, and layer details below."),
                                         &Callbacks::onSetShowContextInspector);
    controls->content()->addWidget(new SettingsDivider(controls));
    m_logsSwitch = addSwitch(controls, SettingsText::tr("Show logs"),
                             SettingsText::tr("Reveal extra permission and status details in this section."),
                             &Callbacks::onSetShowLogs);

    const auto readingCard = [this](ReadingGroup &group, const QString &title, double spacing, bool asRows) {
        group.card = addCard(spacing);
        group.rows = group.card->content();
        group.rows->addWidget(new SettingsGroupTitle({title, std::nullopt}, group.card));
        if (asRows)
            addGroupGap(group.rows);
        group.asRows = asRows;
    };
    readingCard(m_liveState, SettingsText::tr("Live State"), 0, true);
    readingCard(m_contextInspector, SettingsText::tr("Context Inspector"), Debug::inspectorSpacing, false);
    readingCard(m_diagnostics, SettingsText::tr("Diagnostics"), Debug::inspectorSpacing, false);

    SettingsSurface *resets = addCard(Page::cardSpacing);
    QVBoxLayout *resetRows = resets->content();
    resetRows->addWidget(new SettingsGroupTitle({SettingsText::tr("Resets"), std::nullopt}, resets));
    const auto resetRow = [&](const QString &title, const QString &detail, const QString &button,
                              std::function<void()> Callbacks::*callback) {
        resetRows->addWidget(new SettingsRow({title, detail}, secondaryButton(button, m_callbacks.*callback), resets));
    };
    resetRow(SettingsText::tr("Reset onboarding"),
             SettingsText::tr("Make TallowMark show first-run onboarding again on the next launch."),
             SettingsText::tr("Reset onboarding"), &Callbacks::onResetOnboarding);
    resetRows->addWidget(new SettingsDivider(resets));
    resetRow(SettingsText::tr("Reset hot corner settings"),
             SettingsText::tr("Return the trigger corner, delay, zone, and cooldown to defaults."),
             SettingsText::tr("Reset hot corner"), &Callbacks::onResetHotCorner);
    resetRows->addWidget(new SettingsDivider(resets));
    resetRow(SettingsText::tr("Reset beta data"),
             SettingsText::tr("Clear local notes, links, tasks, media, the onboarding state, and cached icons for a fresh "
                              "test pass."),
             SettingsText::tr("Reset beta data"), &Callbacks::onResetBetaData);
    refresh();
}

ToggleSwitch *DebugSettingsView::addSwitch(SettingsSurface *card, const QString &title, const QString &detail,
                                           std::function<void(bool)> Callbacks::*callback)
{
    auto *toggle = new ToggleSwitch({}, {m_callbacks.*callback});
    card->content()->addWidget(new SettingsRow({title, detail}, toggle, card));
    return toggle;
}

void DebugSettingsView::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

bool DebugSettingsView::showsContextInspector() const
{
    return !m_contextInspector.card->isHidden();
}

bool DebugSettingsView::showsDiagnostics() const
{
    return !m_diagnostics.card->isHidden();
}

void DebugSettingsView::applyReadings(ReadingGroup &group, const QList<Reading> &readings)
{
    if (!sameLabels(group.shown, readings)) {
        // Everything after the title (and the gap below it) goes, dividers and gaps included.
        const int keep = group.asRows ? 2 : 1;
        while (group.rows->count() > keep) {
            QLayoutItem *item = group.rows->takeAt(keep);
            delete item->widget();
            delete item;
        }
        group.widgets.clear();
        for (qsizetype i = 0; i < readings.size(); ++i) {
            if (group.asRows) {
                if (i > 0)
                    addSpacedDivider(group.rows, group.card);
                auto *row = new SettingsRow(valueRowProps(readings[i]), group.card);
                group.rows->addWidget(row);
                group.widgets.push_back(row);
            } else {
                auto *line = new InspectorLine(readings[i], group.card);
                group.rows->addWidget(line);
                group.widgets.push_back(line);
            }
        }
    } else {
        for (qsizetype i = 0; i < readings.size(); ++i) {
            if (group.asRows)
                static_cast<SettingsRow *>(group.widgets[std::size_t(i)])->apply(valueRowProps(readings[i]));
            else
                static_cast<InspectorLine *>(group.widgets[std::size_t(i)])->setValue(readings[i].value);
        }
    }
    group.shown = readings;
}

void DebugSettingsView::refresh()
{
    applySurfaceStyle(m_props.surface);
    applyFeedback(m_props.feedback);
    m_developerMode->apply({m_props.developerModeEnabled, true});
    m_contextInspectorSwitch->apply({m_props.showContextInspector, true});
    m_logsSwitch->apply({m_props.showLogs, true});
    applyReadings(m_liveState, m_props.liveState);
    applyReadings(m_contextInspector, m_props.contextInspector);
    applyReadings(m_diagnostics, m_props.diagnostics);
    m_contextInspector.card->setVisible(m_props.showContextInspector);
    m_diagnostics.card->setVisible(m_props.showLogs);
}

} // namespace tallowmark

#include "moc_DebugSettingsView.cpp"
