#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tallowmark {

class TextLabel;

// The frame of a dashboard page: a large title, a count line, an orange error band while there is
// an error sentence, and the page's own content below them.
class DashboardContentScaffold final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString title;
        QString subtitle;
        std::optional<QString> errorMessage;

        bool operator==(const Props &) const = default;
    };

    explicit DashboardContentScaffold(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    // The page's content under the header; the scaffold owns it and gives it the rest of its height.
    void setContent(QWidget *content);
    bool showsErrorBand() const;

private:
    Props m_props;
    TextLabel *m_title;
    TextLabel *m_subtitle;
    QWidget *m_errorBand;
    TextLabel *m_errorText;
    QVBoxLayout *m_layout;
};

} // namespace tallowmark
