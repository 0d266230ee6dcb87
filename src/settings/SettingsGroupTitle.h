#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace tallowmark {

class TextLabel;

// The heading of a group inside a settings card, with an optional explanation below it.
class SettingsGroupTitle final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString title;
        std::optional<QString> detail;

        bool operator==(const Props &) const = default;
    };

    explicit SettingsGroupTitle(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

private:
    Props m_props;
    TextLabel *m_title;
    TextLabel *m_detail;
};

} // namespace tallowmark
