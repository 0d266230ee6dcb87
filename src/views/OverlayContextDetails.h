#pragma once

#include "capture/ContextLayerOption.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace tallowmark {

class ContextLayerAlternateIconButton;
class ContextLayerPill;
class TextLabel;

// A card header's context: the polished title on one line, the kind pill (the layer chooser), in the
// compact form the one-click switch to the other layer, and, where wanted and useful, a subtitle.
class OverlayContextDetails final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString title;
        QString subtitle;
        QString pillText;
        bool showsSubtitle = false;
        bool compact = true;
        bool hasMultipleContextLayers = false;
        std::optional<ContextLayerOption> alternateContextLayer;
        QList<ContextLayerOption> contextLayerOptions;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        std::function<void(const ContextLayerOption &)> onSwitchToLayer;
    };

    OverlayContextDetails(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    void setCallbacks(Callbacks callbacks);
    const Props &props() const { return m_props; }

    TextLabel *titleLabel() const { return m_title; }
    TextLabel *subtitleLabel() const { return m_subtitle; }
    ContextLayerPill *pill() const { return m_pill; }
    ContextLayerAlternateIconButton *alternateButton() const { return m_alternate; }

private:
    void refresh();

    Props m_props;
    Callbacks m_callbacks;
    TextLabel *m_title;
    TextLabel *m_subtitle;
    ContextLayerPill *m_pill;
    ContextLayerAlternateIconButton *m_alternate;
    QVBoxLayout *m_column;
    QHBoxLayout *m_titleRow;
};

} // namespace tallowmark
