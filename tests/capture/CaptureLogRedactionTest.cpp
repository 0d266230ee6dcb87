#include "capture/CaptureLogRedaction.h"

#include <gtest/gtest.h>

using namespace tallowmark;

TEST(CaptureLogRedaction, AddressesKeepNoSecrets)
{
    struct Case {
        const char *address;
        const char *expected;
    } const cases[] = {
        {"https://user:secret@example.com:8443/path/page?token=abc#frag", "https://example.com:8443/\u2026"},
        {"http://example.com/?q=1", "http://example.com/"},
        {"https://example.com", "https://example.com"},
        {"https://docs.example.com/d/secret-document-id/edit", "https://docs.example.com/\u2026"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(CaptureLogRedaction::redactedURL(QUrl(QString::fromLatin1(c.address))).toStdString(), c.expected);
        EXPECT_EQ(CaptureLogRedaction::redactedText(QStringLiteral("see ") + QString::fromLatin1(c.address)
                                                    + QStringLiteral(" now"))
                      .toStdString(),
                  std::string("see ") + c.expected + " now");
    }
}
