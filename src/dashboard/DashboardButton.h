#pragma once

#include <QAbstractButton>

namespace tallowmark {

// The small rounded buttons of the context page's rename row and the media pane. The prominent one
// stands out as its row's main action; the destructive one reads red.
class DashboardButton final : public QAbstractButton {
    Q_OBJECT

public:
    enum class Role { bordered, prominent, destructive };

    DashboardButton(const QString &title, Role role, QWidget *parent = nullptr);

    Role role() const { return m_role; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Role m_role;
};

} // namespace tallowmark
