#pragma once

#include "dashboard/DashboardPage.h"

#include <QWidget>

namespace tallowmark {

class TextLabel;

// A small panel with a title and a message, shown in place of a list when there is nothing to
// show. Its message wraps within the panel's width; its height follows its text.
class DashboardEmptyStateView final : public QWidget {
    Q_OBJECT

public:
    using Props = DashboardEmptyState;

    explicit DashboardEmptyStateView(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Props m_props;
    TextLabel *m_title;
    TextLabel *m_message;
};

} // namespace tallowmark
