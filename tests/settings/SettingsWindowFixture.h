#pragma once

#include "settings/SettingsFixture.h"

#include "capture/ActiveAppService.h"
#include "capture/AppExclusionService.h"
#include "capture/BrowserAutomationPermissionService.h"
#include "capture/PermissionService.h"
#include "capture/ProjectContextResolver.h"
#include "capture/WindowTitleService.h"
#include "overlay/GlobalShortcutService.h"
#include "platform/KeyCodeTable.h"
#include "settings/ExportProgressView.h"
#include "settings/HotCornerPicker.h"
#include "settings/SettingsPermissionCard.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsSectionRow.h"
#include "settings/SettingsSidebar.h"
#include "settings/SettingsSlider.h"
#include "settings/SettingsStatusBadge.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindowController.h"
#include "settings/ShortcutRecorderChip.h"
#include "store/TallowMarkReleaseConfiguration.h"
#include "support/FakeAccessibilityTrust.h"
#include "support/FakeAppIconProvider.h"
#include "support/FakeBrowserAccessibility.h"
#include "support/FakeBrowserTabReader.h"
#include "support/FakeFileManagerLocator.h"
#include "support/FakeHotKeyCenter.h"
#include "support/FakeSystemSettingsOpener.h"
#include "support/FakeWindowList.h"
#include "support/FakeWorkspace.h"
#include "views/TextLabel.h"
#include "views/ToggleSwitch.h"
#include "views/ViewEnvironment.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace tallowmark::settingstest {

// The settings window controller over the real services, their platform faked.
class SettingsWindowFixture : public SettingsFixture {
protected:
    SettingsWindowFixture()
    {
        ViewEnvironment::setMotionEnabled(false);
        shortcut.start();
        trust.trusted = true;
    }

    SettingsWindowController &controller()
    {
        if (!m_controller) {
            m_controller = std::make_unique<SettingsWindowController>(
                SettingsWindowController::Services{activeApp, hotCorner, shortcut, service(), browser, workspace},
                SettingsWindowController::Callbacks{[this] { ++onboardingRequests; }, [this] { ++dashboardRequests; },
                                                    [this] { ++quits; }, [this] { ++beeps; },
                                                    [this](const QString &question, const QString &,
                                                           std::function<void(bool)> answered) {
                                                        questions.append(question);
                                                        answered(confirmAnswer);
                                                    }});
        }
        return *m_controller;
    }

    template <typename Page>
    Page &pageAt(std::optional<SettingsSection> section)
    {
        controller().show(section);
        auto *page = qobject_cast<Page *>(controller().page());
        if (!page)
            throw std::runtime_error("the window shows another page");
        return *page;
    }

    QAbstractButton &button(QWidget &page, const QString &text)
    {
        for (QAbstractButton *candidate : page.findChildren<QAbstractButton *>()) {
            if (candidate->text() == text && candidate->isVisibleTo(&page))
                return *candidate;
        }
        throw std::runtime_error("no button " + text.toStdString());
    }

    // The switch at the end of the row with this title.
    ToggleSwitch &switchOf(QWidget &page, const QString &title)
    {
        for (SettingsRow *row : page.findChildren<SettingsRow *>()) {
            if (row->props().title == title)
                if (auto *toggle = qobject_cast<ToggleSwitch *>(row->accessory()))
                    return *toggle;
        }
        throw std::runtime_error("no switch " + title.toStdString());
    }

    QString rowDetail(QWidget &page, const QString &title)
    {
        for (SettingsRow *row : page.findChildren<SettingsRow *>()) {
            if (row->props().title == title)
                return row->props().detail;
        }
        return QStringLiteral("(no row)");
    }

    QStringList texts(QWidget &page)
    {
        QStringList result;
        for (TextLabel *label : page.findChildren<TextLabel *>()) {
            if (label->isVisibleTo(&page))
                result.append(label->props().text);
        }
        return result;
    }

    SettingsSection highlightedRow()
    {
        for (SettingsSectionRow *row : controller().view().sidebar().rows()) {
            if (row->highlight() == 1.0)
                return row->props().section;
        }
        throw std::runtime_error("no row highlighted");
    }

    FakeHotKeyCenter hotKeys;
    GlobalShortcutService shortcut{defaults, hotKeys};
    FakeWindowList windows;
    FakeAccessibilityTrust trust;
    FakeSystemSettingsOpener opener;
    FakeAppIconProvider icons;
    FakeBrowserTabReader tabs;
    FakeFileManagerLocator fileManagerLocator;
    FakeBrowserAccessibility browserAccessibility;
    PermissionService permissions{defaults, trust, opener};
    WindowTitleService windowTitles{permissions, windows, clock};
    ProjectContextResolver projects;
    AppExclusionService exclusion;
    ActiveAppService activeApp{ActiveAppService::Collaborators{icons, permissions, windowTitles, projects, tabs, exclusion,
                                                               workspace, fileManagerLocator, clock}};
    BrowserAutomationPermissionService browser{defaults, workspace, browserAccessibility};
    int onboardingRequests = 0;
    int dashboardRequests = 0;
    int quits = 0;
    int beeps = 0;
    QStringList questions;
    bool confirmAnswer = true;

private:
    std::unique_ptr<SettingsWindowController> m_controller;
};

} // namespace tallowmark::settingstest
