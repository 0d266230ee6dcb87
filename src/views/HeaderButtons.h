#pragma once

#include <QAbstractButton>
#include <QStringView>

#include <functional>

class QMenu;

namespace tallowmark {

// The square buttons of the card headers: a symbol or a short text centred on a rounded square that
// is a click target as a whole.
class SquareButton : public QAbstractButton {
    Q_OBJECT

public:
    struct Look {
        double side = 24;
        QString symbol; // drawn when set
        QString text;   // drawn otherwise
        double contentSize = 11;
        bool fillIsMenu = false;

        bool operator==(const Look &) const = default;
    };

    explicit SquareButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void setLook(Look look);
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};

// The square symbol button of the card headers (close, and collapse in the expanded card).
class OverlayActionButton final : public SquareButton {
    Q_OBJECT

public:
    struct Props {
        QString symbolName;
        bool compact = true;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        std::function<void()> action;
    };

    OverlayActionButton(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

private:
    void refresh();

    Props m_props;
    Callbacks m_callbacks;
};

// The "•••" menu of the quick card's header. Its entries are built each time it opens, so the
// developer switch behind "Copy context key" is read afresh.
class OverlayCardOptionsMenu final : public SquareButton {
    Q_OBJECT

public:
    struct Props {
        bool hasInput = false;
        bool canSaveCurrentPage = false;

        bool operator==(const Props &) const = default;
    };
    struct Callbacks {
        std::function<void()> onExpand;
        std::function<void()> onSearch;
        std::function<void()> onOpenDashboard;
        std::function<void()> onSaveCurrentPage;
        std::function<void()> onCopyContextKey;
        std::function<void()> onShowSettings;
        std::function<void()> onClearInput;
        // Whether developer mode (verbose logging) is on; asked each time the menu opens.
        std::function<bool()> isVerboseLoggingEnabled;
    };

    OverlayCardOptionsMenu(Props props, Callbacks callbacks, QWidget *parent = nullptr);

    void apply(Props props) { m_props = props; }
    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    const Props &props() const { return m_props; }

    // The menu as it would open now (entries and separators in order); the caller owns it.
    QMenu *buildMenu(QWidget *parent) const;

private:
    void openMenu();

    Props m_props;
    Callbacks m_callbacks;
};

} // namespace tallowmark
