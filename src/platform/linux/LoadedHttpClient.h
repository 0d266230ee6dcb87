#pragma once

#include "platform/HttpClient.h"

#include <QString>

namespace tallowmark {

// The program's web client. Qt's network libraries, which took a tenth of the start to the tray
// icon, come with the module beside the program (QtHttpClient) that this loads at the first request.
// Without the module every request fails as a network error, and the log says why, once.
class LoadedHttpClient final : public HttpClient {
public:
    explicit LoadedHttpClient(QString modulePath);

    void get(const HttpRequest &request, QObject *context, Completion completion) override;

    // tallowmark-http.so in the program's own folder, where the build and the install put both.
    static QString besideTheProgram();

private:
    HttpClient *client();

    QString m_modulePath;
    bool m_loadTried = false;
    // Made by the module and, like the module, kept for the whole run.
    HttpClient *m_client = nullptr;
};

} // namespace tallowmark
