#pragma once

#include "dashboard/DashboardItemFilter.h"
#include "dashboard/DashboardItemListView.h"
#include "dashboard/DashboardPage.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace tallowmark {

class CapsuleButton;
class DashboardContextHeader;
class DashboardContextIcons;
class DashboardItemContentView;
class DashboardSearchView;
class ImageCache;

// The page of one stored context: its header with the rename control, a search field and six kind
// chips that act on this context only, and its items in five sections or an empty state. It reads
// and writes nothing itself: the search text and the chip live with the owner, and every action
// leaves through a callback.
class DashboardContextPageView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        // A page of the context kind.
        DashboardPage page;
        std::optional<QString> selectedItemId;
        QString searchQuery;
        DashboardItemFilter filter = DashboardItemFilter::all;
    };
    struct Callbacks {
        DashboardItemListView::Callbacks items;
        std::function<void(const QString &)> onSearchQueryChanged;
        std::function<void(DashboardItemFilter)> onFilterChanged;
        std::function<void(const ContextRecord &, const QString &)> onRename;
    };

    DashboardContextPageView(ImageCache &images, DashboardContextIcons &icons, Callbacks callbacks,
                             QWidget *parent = nullptr);

    void apply(const Props &props);

    DashboardContextHeader &header() { return *m_header; }
    DashboardSearchView &searchField() { return *m_search; }
    DashboardItemContentView &content() { return *m_content; }
    CapsuleButton &chip(DashboardItemFilter filter);

private:
    DashboardContextIcons &m_icons;
    Callbacks m_callbacks;
    // The title, count line and context of the page shown, for the header's rename and icon.
    DashboardPage m_headerPage;
    DashboardContextHeader *m_header;
    DashboardSearchView *m_search;
    std::vector<CapsuleButton *> m_chips;
    DashboardItemContentView *m_content;
};

} // namespace tallowmark
