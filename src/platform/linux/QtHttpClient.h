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

// The client is a module of its own beside the program (LoadedHttpClient loads it at the first
// request), made through this function.
extern "C" Q_DECL_EXPORT tallowmark::HttpClient *tallowmark_make_http_client();
