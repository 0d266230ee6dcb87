#pragma once

#include "transfer/TallowMarkDataTransferProgress.h"

#include <QString>
#include <QStringView>
#include <QWidget>

#include <optional>

namespace tallowmark {

class TextLabel;
class TransferProgressIcon;
class TransferProgressBar;
class TransferSpinner;

// The card that shows one step of a running backup export, Markdown export or backup import: the
// kind's icon, the step's title and detail, and a bar with the counts, or a spinner while the total
// is unknown. It keeps no state: each new step is applied as it comes.
class ExportProgressView final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        TallowMarkDataTransferProgress progress;

        bool operator==(const Props &) const = default;
    };

    explicit ExportProgressView(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    static QStringView symbolName(TallowMarkDataTransferProgress::Kind kind);
    // Nothing while the total is unknown (below 1): a spinner then, and no caption.
    static std::optional<double> fractionCompleted(const TallowMarkDataTransferProgress &progress);
    // "<completed> of <total>", the counts as they are.
    static QString caption(const TallowMarkDataTransferProgress &progress);

    // What is shown, for tests.
    bool showsSpinner() const;
    double barFraction() const;
    QString captionText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    Props m_props;
    TransferProgressIcon *m_icon;
    TextLabel *m_title;
    TextLabel *m_detail;
    QWidget *m_determinate;
    TransferProgressBar *m_bar;
    TextLabel *m_caption;
    TransferSpinner *m_spinner;
};

} // namespace tallowmark
