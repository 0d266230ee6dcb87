#pragma once

#include "core/ResolvedContext.h"

#include <QObject>

#include <optional>

namespace tallowmark {

class ActiveAppService;

// What the overlay controller needs of the capture service: the context the user is in now (with a
// signal on every publication), the fallbacks for this program's own windows, and the test that
// tells this program's own application apart.
class OverlayContextSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual ResolvedContext currentContext() const = 0;
    virtual std::optional<ResolvedContext> lastRealResolvedContext() const = 0;
    virtual ResolvedContext contextForLastNonTallowMarkActiveApp() = 0;
    virtual bool isTallowMarkApp(const ActiveAppContext &app) const = 0;

signals:
    // Every publication of the current context, also of an unchanged one.
    void currentContextChanged();
};

// The capture service itself as the overlay's context source.
class ActiveAppContextSource final : public OverlayContextSource {
    Q_OBJECT

public:
    explicit ActiveAppContextSource(ActiveAppService &service, QObject *parent = nullptr);

    ResolvedContext currentContext() const override;
    std::optional<ResolvedContext> lastRealResolvedContext() const override;
    ResolvedContext contextForLastNonTallowMarkActiveApp() override;
    bool isTallowMarkApp(const ActiveAppContext &app) const override;

private:
    ActiveAppService &m_service;
};

} // namespace tallowmark
