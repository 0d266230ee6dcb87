#pragma once

#include <QString>
#include <QWidget>

namespace tallowmark {

// A check-marked line of the local-privacy page, only as wide as its text.
class PrivacyBullet final : public QWidget {
    Q_OBJECT

public:
    explicit PrivacyBullet(const QString &text, QWidget *parent = nullptr);
};

} // namespace tallowmark
