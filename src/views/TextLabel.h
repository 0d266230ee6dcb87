#pragma once

#include "views/TextBlock.h"
#include "views/Tint.h"

#include <QFont>
#include <QString>
#include <QWidget>

namespace tallowmark {

// A painted label: wraps to its width and ends in "…" past its line limit (one line by default).
// Its height follows its width.
class TextLabel final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString text;
        QFont font;
        Tint color;
        int maxLines = 1; // 0: no limit
        // One line whose digits line up in equal cells (a count, a size): never wrapped or elided.
        bool tabularFigures = false;

        bool operator==(const Props &) const = default;
    };

    explicit TextLabel(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    const TextBlock &block() const;

    Props m_props;
    mutable TextBlock m_block;
    mutable int m_blockWidth = -1;
};

} // namespace tallowmark
