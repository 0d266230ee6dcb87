#pragma once

#include <QString>
#include <QWidget>

namespace tallowmark {

class TextLabel;

// A settings page's title and the sentence that explains it.
class SettingsPageHeader final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString title;
        QString subtitle;

        bool operator==(const Props &) const = default;
    };

    explicit SettingsPageHeader(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

private:
    Props m_props;
    TextLabel *m_title;
    TextLabel *m_subtitle;
};

} // namespace tallowmark
