#pragma once

// The onboarding's services as start-up makes them: the settings store over a real store and
// user-defaults file, the permission, hot-corner and shortcut services over fakes of the desktop.

#include "capture/BrowserAutomationPermissionService.h"
#include "capture/PermissionService.h"
#include "onboarding/OnboardingFlowController.h"
#include "overlay/GlobalShortcutService.h"
#include "settings/SettingsFixture.h"
#include "store/TallowMarkDiagnostics.h"
#include "support/FakeAccessibilityTrust.h"
#include "support/FakeHotKeyCenter.h"
#include "support/FakeBrowserAccessibility.h"
#include "support/FakeSystemSettingsOpener.h"
#include "support/FakeWorkspace.h"
#include "support/QtPrinters.h"
#include "support/RecordingSystemLog.h"
#include "views/ViewEnvironment.h"

namespace tallowmark::onboardingtest {

class OnboardingFixture : public settingstest::SettingsFixture {
protected:
    OnboardingFixture()
    {
        // Views change at once; the verbose lines of the flow are kept.
        ViewEnvironment::setMotionEnabled(false);
        TallowMarkDiagnostics::developerModeEnabledKey.write(defaults, true);
    }

    OnboardingFlowController::Services services()
    {
        return {onboarding, service(), permissions, browser, hotCorner, shortcut};
    }

    // The flow's own lines, without their prefix.
    QStringList onboardingLines() const
    {
        QStringList lines;
        const QString prefix = QStringLiteral("[TallowMarkOnboarding] ");
        for (const QString &line : log.standardOutput()) {
            if (line.startsWith(prefix))
                lines.append(line.mid(prefix.size()));
        }
        return lines;
    }

    RecordingSystemLog log;
    FakeAccessibilityTrust trust;
    FakeSystemSettingsOpener settingsOpener;
    PermissionService permissions{defaults, trust, settingsOpener};
    FakeBrowserAccessibility browserAccessibility;
    BrowserAutomationPermissionService browser{defaults, workspace, browserAccessibility};
    FakeHotKeyCenter hotKeys;
    GlobalShortcutService shortcut{defaults, hotKeys};
};

} // namespace tallowmark::onboardingtest
