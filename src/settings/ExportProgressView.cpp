#include "settings/ExportProgressView.h"

#include "settings/SettingsText.h"
#include "views/Painting.h"
#include "views/Symbols.h"
#include "views/TextLabel.h"
#include "views/Theme.h"
#include "views/ViewEnvironment.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tallowmark {

namespace TransferProgress = Theme::TransferProgress;

// The kind's symbol on a small circle.
class TransferProgressIcon final : public QWidget {
public:
    explicit TransferProgressIcon(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(int(TransferProgress::iconSide), int(TransferProgress::iconSide));
    }

    void setSymbol(QStringView name)
    {
        if (m_symbol == name)
            return;
        m_symbol = name.toString();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(TransferProgress::iconFill));
        painter.drawEllipse(QRectF(rect()));
        const double side = Theme::symbolSide(TransferProgress::symbolFontSize);
        Symbols::paint(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side), m_symbol, TransferProgress::symbol);
    }

private:
    QString m_symbol;
};

// A thin capsule filled to a fraction.
class TransferProgressBar final : public QWidget {
public:
    explicit TransferProgressBar(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(int(TransferProgress::barHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    double fraction() const { return m_fraction; }
    void setFraction(double fraction)
    {
        if (fraction == m_fraction)
            return;
        m_fraction = fraction;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF track(rect());
        Painting::fillRounded(painter, track, Painting::capsuleRadius(track), QColor(TransferProgress::barTrack));
        if (m_fraction <= 0)
            return;
        QRectF filled = track;
        filled.setWidth(std::max(track.height(), track.width() * m_fraction));
        Painting::fillRounded(painter, filled, Painting::capsuleRadius(filled), QColor(TransferProgress::indicator));
    }

private:
    double m_fraction = 0;
};

// The small indeterminate spinner: spokes fading around a circle, turning while motion is allowed.
class TransferSpinner final : public QWidget {
public:
    explicit TransferSpinner(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(int(TransferProgress::spinnerSide), int(TransferProgress::spinnerSide));
        m_timer.setInterval(TransferProgress::spinnerStepMs);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_step = (m_step + 1) % TransferProgress::spinnerSpokes;
            update();
        });
    }

protected:
    void showEvent(QShowEvent *) override
    {
        if (ViewEnvironment::motionEnabled())
            m_timer.start();
    }
    void hideEvent(QHideEvent *) override { m_timer.stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        const double radius = TransferProgress::spinnerSide / 2;
        for (int spoke = 0; spoke < TransferProgress::spinnerSpokes; ++spoke) {
            // The spoke at the step is the brightest; those behind it fade.
            const int age = (m_step - spoke + TransferProgress::spinnerSpokes) % TransferProgress::spinnerSpokes;
            QPen pen(QColor(TransferProgress::indicator.faded(1.0 - 0.8 * age / TransferProgress::spinnerSpokes)));
            pen.setWidthF(radius * 0.22);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            const double angle = 2 * M_PI * spoke / TransferProgress::spinnerSpokes;
            const QPointF direction(std::sin(angle), -std::cos(angle));
            painter.drawLine(direction * radius * 0.45, direction * radius * 0.85);
        }
    }

private:
    QTimer m_timer;
    int m_step = 0;
};

ExportProgressView::ExportProgressView(Props props, QWidget *parent)
    : QWidget(parent)
    , m_props(std::move(props))
    , m_icon(new TransferProgressIcon(this))
    , m_title(new TextLabel({}, this))
    , m_detail(new TextLabel({}, this))
    , m_determinate(new QWidget(this))
    , m_bar(new TransferProgressBar(m_determinate))
    , m_caption(new TextLabel({}, m_determinate))
    , m_spinner(new TransferSpinner(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *determinate = new QVBoxLayout(m_determinate);
    determinate->setContentsMargins(0, 0, 0, 0);
    determinate->setSpacing(int(TransferProgress::barSpacing));
    determinate->addWidget(m_bar);
    determinate->addWidget(m_caption);

    auto *column = new QVBoxLayout;
    column->setSpacing(int(TransferProgress::columnSpacing));
    column->addWidget(m_title);
    column->addWidget(m_detail);
    column->addSpacing(int(TransferProgress::indicatorTop));
    column->addWidget(m_determinate);
    column->addWidget(m_spinner, 0, Qt::AlignLeft);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(TransferProgress::paddingX), int(TransferProgress::paddingY), int(TransferProgress::paddingX), int(TransferProgress::paddingY));
    row->setSpacing(int(TransferProgress::spacing));
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    row->addLayout(column, 1);
    refresh();
}

void ExportProgressView::apply(Props props)
{
    if (props == m_props)
        return;
    m_props = std::move(props);
    refresh();
}

QStringView ExportProgressView::symbolName(TallowMarkDataTransferProgress::Kind kind)
{
    switch (kind) {
    case TallowMarkDataTransferProgress::Kind::exportJSONBackup: return SymbolName::archivebox;
    case TallowMarkDataTransferProgress::Kind::exportMarkdown: return SymbolName::docText;
    case TallowMarkDataTransferProgress::Kind::importBackup: return SymbolName::trayAndArrowDown;
    }
    return SymbolName::archivebox;
}

std::optional<double> ExportProgressView::fractionCompleted(const TallowMarkDataTransferProgress &progress)
{
    if (progress.totalUnitCount < 1)
        return std::nullopt;
    return std::clamp(double(progress.completedUnitCount) / double(progress.totalUnitCount), 0.0, 1.0);
}

QString ExportProgressView::caption(const TallowMarkDataTransferProgress &progress)
{
    return SettingsText::tr("%1 of %2").arg(QLocale().toString(progress.completedUnitCount),
                                            QLocale().toString(progress.totalUnitCount));
}

bool ExportProgressView::showsSpinner() const
{
    return !m_spinner->isHidden();
}

double ExportProgressView::barFraction() const
{
    return m_bar->fraction();
}

QString ExportProgressView::captionText() const
{
    return m_determinate->isHidden() ? QString() : m_caption->props().text;
}

void ExportProgressView::refresh()
{
    const TallowMarkDataTransferProgress &progress = m_props.progress;
    m_icon->setSymbol(symbolName(progress.kind));
    m_title->apply({progress.title, Theme::font(TransferProgress::titleFontSize, QFont::DemiBold), TransferProgress::title, 0});
    m_detail->apply({progress.detail, Theme::font(TransferProgress::detailFontSize), TransferProgress::detail, 0});
    const std::optional<double> fraction = fractionCompleted(progress);
    m_determinate->setHidden(!fraction);
    m_spinner->setHidden(fraction.has_value());
    m_bar->setFraction(fraction.value_or(0));
    m_caption->apply({fraction ? caption(progress) : QString(), Theme::font(TransferProgress::captionFontSize, QFont::Medium),
                      Theme::TransferProgress::caption, 1, true});
}

void ExportProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::fillRounded(painter, rect(), TransferProgress::cornerRadius, QColor(TransferProgress::fill));
    Painting::strokeRounded(painter, rect(), TransferProgress::cornerRadius, QColor(TransferProgress::stroke));
}

} // namespace tallowmark

#include "moc_ExportProgressView.cpp"
