#pragma once

#include "settings/SettingsSection.h"
#include "settings/SettingsSurface.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

namespace tallowmark {

class DashboardBackdropView;
class SettingsSidebar;

// The settings window's whole content: its own dark background, the sidebar of pages, and the
// selected page in a scrolling column at most 760 wide. Page changes fade in unless motion is
// reduced. The page itself is built by the owner and handed in.
class SettingsView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        SettingsSection selectedSection = SettingsSection::general;
        bool reduceTransparency = false;
        bool reduceMotion = false;
        SettingsSurface::Style surface;

        bool operator==(const Props &) const = default;
    };

    struct Callbacks {
        std::function<void(SettingsSection)> onSelectSection;
    };

    SettingsView(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    // Shows the page in place of the one shown, which is deleted.
    void setPage(QWidget *page);
    QWidget *page() const { return m_page; }
    SettingsSidebar &sidebar() const { return *m_sidebar; }
    QScrollArea &pageArea() const { return *m_pageArea; }
    bool isAnimatingPageChange() const;
    bool animatesChanges() const;
    // True while the opaque gradient stands in for the translucent backdrop.
    bool drawsSolidBackground() const { return m_props.reduceTransparency; }

private:
    Props m_props;
    Callbacks m_callbacks;
    DashboardBackdropView *m_backdrop;
    QWidget *m_gradient;
    SettingsSidebar *m_sidebar;
    QScrollArea *m_pageArea;
    QWidget *m_pageColumn;
    QVBoxLayout *m_pageLayout;
    QPointer<QWidget> m_page;
    QVariantAnimation *m_fade;
};

} // namespace tallowmark
