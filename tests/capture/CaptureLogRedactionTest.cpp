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

// Addresses QUrl cannot read lose their user info by their text alone.
TEST(CaptureLogRedaction, UnreadableAddressesKeepNoUserInfo)
{
    struct Case {
        const char *intent;
        const char *text;
        const char *expected;
    } const cases[] = {
        {"a port that is no number", "clone https://deploy:ghp_S3cretT0ken@github.com:abc/org/repo.git done",
         "clone https://github.com:abc/\u2026 done"},
        {"an @ in the password", "clone https://deploy:ghp_S3cret@T0ken@github.com/org/repo.git done",
         "clone https://github.com/\u2026 done"},
        {"a blank in the password", "clone https://deploy:ghp_S3cret T0ken@github.com/org/repo.git done",
         "clone https://github.com/\u2026 done"},
        {"a blank and an @ in the password", "clone https://deploy:ghp_S3cret T0@ken@github.com/org/repo.git done",
         "clone https://github.com/\u2026 done"},
        {"a bad IPv6 address", "clone https://deploy:ghp_S3cretT0ken@[::g]/org/repo.git done",
         "clone https://[::g]/\u2026 done"},
        {"a query after user info", "open https://ann:T0ken@example.com:x?q=T0ken#T0", "open https://example.com:x"},
        {"no user info: cut after the host as before", "see https://example.com:abc/a/b?T0ken then",
         "see https://example.com:abc/\u2026 then"},
        {"the line after an unreadable address is not searched", "a https://x:abc\nann@example.org",
         "a https://x:abc\nann@example.org"},
        {"nor the next address", "a https://x:abc b https://ann@example.org/c",
         "a https://x:abc b https://example.org/\u2026"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.intent);
        const QString redacted = CaptureLogRedaction::redactedText(QString::fromUtf8(c.text));
        EXPECT_EQ(redacted.toStdString(), c.expected);
        EXPECT_FALSE(redacted.contains(QStringLiteral("T0")));
    }
}
