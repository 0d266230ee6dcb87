#pragma once

#include <QString>
#include <QWidget>

namespace tallowmark {

class SymbolView;
class TextLabel;

// The sentence the settings store reported for its last action, with a green check or an orange
// warning sign. It stays until the next report replaces it.
class SettingsFeedbackBanner final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString message;
        bool failed = false;

        bool operator==(const Props &) const = default;
    };

    explicit SettingsFeedbackBanner(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }
    const SymbolView &symbol() const { return *m_symbol; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Props m_props;
    SymbolView *m_symbol;
    TextLabel *m_message;
};

} // namespace tallowmark
