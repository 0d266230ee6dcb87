#include "platform/HttpClient.h"

#include "platform/ProcessWide.h"
#include "platform/linux/LoadedHttpClient.h"

namespace tallowmark {

HttpClient &HttpClient::shared()
{
    return processWide<HttpClient>([] { return new LoadedHttpClient(LoadedHttpClient::besideTheProgram()); });
}

} // namespace tallowmark
