#pragma once

#include <QObject>

#include <functional>
#include <initializer_list>

namespace tallowmark {

// Keeps a view in step with the services it shows: every change signal of the services' published
// values (each property's notify signal) runs the refresh. A child of the view, so the connections
// end with it.
class SettingsPageBinding final : public QObject {
    Q_OBJECT

public:
    SettingsPageBinding(QObject *view, std::initializer_list<QObject *> sources, std::function<void()> refresh);

public slots:
    void refresh();

private:
    std::function<void()> m_refresh;
};

} // namespace tallowmark
