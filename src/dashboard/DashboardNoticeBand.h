#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace tallowmark {

class TextLabel;

// A quiet line above the dashboard's page that tells something about the session once (the app in
// front could not be read); hidden, it takes no room.
class DashboardNoticeBand final : public QWidget {
    Q_OBJECT

public:
    explicit DashboardNoticeBand(QWidget *parent = nullptr);

    void apply(const std::optional<QString> &notice);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextLabel *m_text;
};

} // namespace tallowmark
