#pragma once

#include "dashboard/DashboardItemAction.h"
#include "dashboard/DashboardMediaPage.h"

#include <QWidget>

#include <functional>

class QStackedLayout;

namespace tallowmark {

class DashboardContentScaffold;
class DashboardEmptyStateView;
class DashboardMediaDetailPane;
class DashboardMediaGridView;
class ImageCache;

// The Media page: every image as a grid of cards beside a pane for the selected one, under the
// page's title and count line, or its empty state. The caption draft is the page's own: it follows
// the selected item when the page comes on screen and when another item is selected, and is left to
// the user's typing otherwise.
class DashboardMediaPageView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        // A page of the media kind.
        DashboardPage page;
        std::optional<QString> selectedItemId;
        bool verboseLoggingEnabled = false;
    };
    struct Callbacks {
        std::function<void(DashboardItemAction, const DashboardItem &)> onAction;
        std::function<void(const DashboardItem &, const QString &)> onSaveCaption;
    };

    DashboardMediaPageView(ImageCache &images, Callbacks callbacks, QWidget *parent = nullptr);

    // The page comes on screen: the next apply fills the draft from the selected item.
    void startShowing();
    void apply(const Props &props);

    DashboardContentScaffold &scaffold() { return *m_scaffold; }
    DashboardMediaGridView &grid() { return *m_grid; }
    DashboardMediaDetailPane &pane() { return *m_pane; }
    DashboardEmptyStateView &emptyState() { return *m_emptyState; }
    bool showsEmptyState() const;
    // The item the pane shows and the grid marks.
    const std::optional<DashboardItem> &selectedItem() const { return m_selected; }
    const QString &draft() const { return m_draft.text(); }

private:
    Callbacks m_callbacks;
    DashboardContentScaffold *m_scaffold;
    DashboardEmptyStateView *m_emptyState;
    DashboardMediaGridView *m_grid;
    DashboardMediaDetailPane *m_pane;
    QStackedLayout *m_content;
    DashboardMediaPage::CaptionDraft m_draft;
    std::optional<DashboardItem> m_selected;
};

} // namespace tallowmark
