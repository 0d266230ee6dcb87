#include "dashboard/DashboardItemContentView.h"

#include "dashboard/DashboardEmptyStateView.h"
#include "views/KeyboardNavigation.h"

#include <QApplication>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tallowmark {

QWidget *topAligned(QWidget *widget)
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(widget);
    layout->addStretch(1);
    return holder;
}

DashboardItemContentView::DashboardItemContentView(ImageCache &images, DashboardItemListView::Callbacks callbacks,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_list(new DashboardItemListView(images, std::move(callbacks)))
    , m_emptyState(new DashboardEmptyStateView({}))
{
    m_stack = new QStackedLayout(this);
    m_stack->addWidget(m_list);
    // The empty-state panel is as tall as its text and sits at the top of the content.
    m_stack->addWidget(topAligned(m_emptyState));
}

void DashboardItemContentView::apply(const DashboardPage &page, const std::optional<QString> &selectedItemId)
{
    if (page.emptyState) {
        // The keyboard on the list that goes is put on a control first, never left on the page.
        if (m_list->hasFocus() || m_list->isAncestorOf(QApplication::focusWidget())) {
            QWidget *next = m_focusWhenEmpty;
            for (next = next ? next : m_list->previousInFocusChain(); next && next != m_list;
                 next = next->previousInFocusChain()) {
                if (next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus))
                    break;
            }
            if (next && next != m_list)
                KeyboardNavigation::focusByKeyboard(next);
        }
        m_emptyState->apply(*page.emptyState);
        m_list->apply({});
        m_stack->setCurrentIndex(1);
    } else {
        m_list->apply(page.sections, page.showsContext, selectedItemId, page.builtListRows);
        m_stack->setCurrentIndex(0);
    }
}

bool DashboardItemContentView::showsEmptyState() const
{
    return m_stack->currentIndex() == 1;
}

} // namespace tallowmark

#include "moc_DashboardItemContentView.cpp"
