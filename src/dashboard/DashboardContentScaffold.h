#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tallowmark {

class CapsuleButton;
class TextLabel;

// The frame of a dashboard page: a large title, a count line, an orange error band while there is
// an error sentence, and the page's own content below them.
class DashboardContentScaffold final : public QWidget {
    Q_OBJECT

public:
    struct Props {
        QString title;
        QString subtitle;
        std::optional<QString> errorMessage;
        // "Recover" beside the error sentence: the store is damaged.
        bool offersStoreRecovery = false;

        bool operator==(const Props &) const = default;
    };

    explicit DashboardContentScaffold(Props props, QWidget *parent = nullptr);

    void apply(Props props);
    const Props &props() const { return m_props; }

    // The page's content under the header; the scaffold owns it and gives it the rest of its height.
    void setContent(QWidget *content);
    bool showsErrorBand() const;
    void setOnRecoverStore(std::function<void()> onRecoverStore) { m_onRecoverStore = std::move(onRecoverStore); }
    CapsuleButton *recoverStoreButton() const { return m_recoverStore; }

private:
    Props m_props;
    TextLabel *m_title;
    TextLabel *m_subtitle;
    QWidget *m_errorBand;
    TextLabel *m_errorText;
    CapsuleButton *m_recoverStore;
    std::function<void()> m_onRecoverStore;
    QVBoxLayout *m_layout;
};

} // namespace tallowmark
