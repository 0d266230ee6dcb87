#pragma once

#include "platform/HttpClient.h"

#include <QObject>

class QNetworkAccessManager;

namespace tallowmark {

// HttpClient over QNetworkAccessManager. Lives on the main thread.
class QtHttpClient final : public QObject, public HttpClient {
    Q_OBJECT

public:
    explicit QtHttpClient(QObject *parent = nullptr);

    void get(const HttpRequest &request, QObject *context, Completion completion) override;

private:
    QNetworkAccessManager *m_manager; // a child
};

} // namespace tallowmark
