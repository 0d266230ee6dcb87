#pragma once

#include "settings/SettingsPages.h"
#include "settings/SettingsSection.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QWidget;

namespace tallowmark {

class SettingsView;

// Owns the settings window: built once with the controller, kept until the process ends, hidden
// (never destroyed) when closed. Each show brings it to the front at the page asked for and builds
// that page afresh from the services.
class SettingsWindowController final : public QObject {
    Q_OBJECT

public:
    using Services = SettingsPages::Services;
    using Callbacks = SettingsPages::Callbacks;

    static inline const QString windowIdentifier = QStringLiteral("TallowMarkSettingsWindow");

    SettingsWindowController(Services services, Callbacks callbacks, QObject *parent = nullptr);
    ~SettingsWindowController() override;

    // A section shows that page (About for Debug). Without one, a window that is already open keeps
    // its page and a closed one opens at General.
    void show(std::optional<SettingsSection> section = std::nullopt);

    // The application became active again (for example back from another program).
    void applicationBecameActive();

    QWidget &window() const { return *m_window; }
    SettingsView &view() const { return *m_view; }
    SettingsSection selectedSection() const { return m_selectedSection; }
    QWidget *page() const;
    SettingsPages &pages() { return m_pages; }

private:
    void select(SettingsSection section);
    void showPage();
    void refreshView();

    SettingsPages m_pages;
    SettingsService &m_settings;
    std::unique_ptr<QWidget> m_window;
    SettingsView *m_view;
    SettingsSection m_selectedSection = SettingsSection::general;
};

} // namespace tallowmark
