#pragma once

#include "capture/ContextLayerOption.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace tallowmark {

class ContextLayerRow;

// The body of the layer popover: the header "Save to", a divider and one row per layer in order.
class ContextLayerPopoverContent final : public QWidget {
    Q_OBJECT

public:
    struct Callbacks {
        std::function<void(const ContextLayerOption &)> onSelect;
    };

    ContextLayerPopoverContent(QList<ContextLayerOption> options, Callbacks callbacks, QWidget *parent = nullptr);

    QList<ContextLayerRow *> rows() const { return m_rows; }

private:
    QList<ContextLayerRow *> m_rows;
    QWidget *m_divider;
};

// The popover window of the layer pill: a small dark surface that closes on a click outside it.
class ContextLayerPopover final : public QWidget {
    Q_OBJECT

public:
    ContextLayerPopover(QList<ContextLayerOption> options, ContextLayerPopoverContent::Callbacks callbacks,
                        QWidget *parent = nullptr);

    ContextLayerPopoverContent *content() const { return m_content; }
    // Shows it below the anchor (above when the screen has no room there), centred on it.
    void showBelow(const QRect &anchorOnScreen);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ContextLayerPopoverContent *m_content;
};

} // namespace tallowmark
