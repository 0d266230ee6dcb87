#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace tallowmark {

class SelectableText;
class TextLabel;

// One setting: its title and a selectable explanation on the left, its control (a switch, a button,
// a badge) on the right, centred on the text or aligned to its top.
class SettingsRow final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString title;
        QString detail;
        bool detailMonospaced = false;
        bool alignTop = false;

        bool operator==(const Props &) const = default;
    };

    explicit SettingsRow(Props props, QWidget *parent = nullptr);
    SettingsRow(Props props, QWidget *accessory, QWidget *parent);

    void apply(Props props);
    const Props &props() const { return m_props; }
    QWidget *accessory() const { return m_accessory; }
    SelectableText *detailText() const { return m_detail; }

private:
    void nameAccessory();
    void refresh();

    Props m_props;
    TextLabel *m_title;
    SelectableText *m_detail;
    QWidget *m_accessory;
    QHBoxLayout *m_row;
    QVBoxLayout *m_text;
};

} // namespace tallowmark
