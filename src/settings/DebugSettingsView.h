#pragma once

#include "settings/SettingsPageView.h"

#include <QList>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace tallowmark {

class ToggleSwitch;

// The Debug page: the three developer switches, what the capture sees right now, the optional
// context inspector and diagnostics, and the resets for a fresh test pass.
class DebugSettingsView final : public SettingsPageView {
    Q_OBJECT

public:
    // One read-out: its label and its value as text.
    struct Reading {
        QString label;
        QString value;

        bool operator==(const Reading &) const = default;
    };

    struct Props {
        bool developerModeEnabled = false;
        bool showContextInspector = false;
        bool showLogs = false;
        QList<Reading> liveState;
        QList<Reading> contextInspector;
        QList<Reading> diagnostics;
        SettingsFeedback feedback;
        SettingsSurface::Style surface;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void(bool)> onSetDeveloperMode;
        std::function<void(bool)> onSetShowContextInspector;
        std::function<void(bool)> onSetShowLogs;
        std::function<void()> onResetOnboarding;
        std::function<void()> onResetHotCorner;
        std::function<void()> onResetBetaData;
    };

    DebugSettingsView(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    bool showsContextInspector() const;
    bool showsDiagnostics() const;

private:
    // A group of read-outs that follows its list: rows are kept while the labels stay the same.
    struct ReadingGroup {
        SettingsSurface *card = nullptr;
        QVBoxLayout *rows = nullptr;
        std::vector<QWidget *> widgets;
        QList<Reading> shown;
        // Settings rows with dividers between them, or the inspector's label-over-value lines.
        bool asRows = false;
    };

    ToggleSwitch *addSwitch(SettingsSurface *card, const QString &title, const QString &detail,
                            std::function<void(bool)> Callbacks::*callback);
    void applyReadings(ReadingGroup &group, const QList<Reading> &readings);
    void refresh();

    Props m_props;
    Callbacks m_callbacks;
    ToggleSwitch *m_developerMode;
    ToggleSwitch *m_contextInspectorSwitch;
    ToggleSwitch *m_logsSwitch;
    ReadingGroup m_liveState;
    ReadingGroup m_contextInspector;
    ReadingGroup m_diagnostics;
};

} // namespace tallowmark
