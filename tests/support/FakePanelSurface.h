#pragma once

#include "overlay/PanelSurface.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace tallowmark {

class FakePanelFactory;

// A panel that only remembers what was asked of it. Whether a keyboard request is granted is
// scripted; a later answer waits for answerKeyRequest().
class FakePanelSurface final : public PanelSurface {
public:
    enum class KeyAnswer { grant, refuse, later };

    FakePanelSurface(FakePanelFactory &factory, std::function<void()> onResignKey)
        : m_factory(factory)
        , m_onResignKey(std::move(onResignKey))
    {
    }

    bool isShown() const override { return shown; }
    bool isKey() const override { return key; }
    QRect frame() const override { return currentFrame; }
    void setFrame(const QRect &frame) override
    {
        currentFrame = frame;
        frames.push_back(frame);
    }
    void animateFrame(const QRect &frame, std::chrono::milliseconds duration) override
    {
        currentFrame = frame;
        animatedFrames.push_back(frame);
        lastAnimationDuration = duration;
    }
    PanelLevel level() const override { return currentLevel; }
    void setLevel(PanelLevel level) override { currentLevel = level; }
    void orderFrontRegardless() override
    {
        shown = true;
        ++orderFrontCount;
    }
    void makeKeyAndOrderFront(quint32 userTime, std::function<void(bool)> keyStatusKnown) override;
    void orderOut() override
    {
        shown = false;
        ++orderOutCount;
        resignKey();
    }
    void layoutContent() override { ++layoutCount; }
    void setContent(QWidget *newContent) override { content.reset(newContent); }

    // Answers the keyboard request that waits (KeyAnswer::later).
    void answerKeyRequest(bool granted);
    // Another window took the keyboard.
    void resignKey()
    {
        if (!key)
            return;
        key = false;
        if (m_onResignKey)
            m_onResignKey();
    }

    KeyAnswer keyAnswer = KeyAnswer::grant;
    bool shown = false;
    bool key = false;
    QRect currentFrame;
    PanelLevel currentLevel = PanelLevel::floating;
    std::vector<QRect> frames;
    std::vector<QRect> animatedFrames;
    std::chrono::milliseconds lastAnimationDuration{0};
    std::vector<quint32> keyRequestTimes;
    int orderFrontCount = 0;
    int orderOutCount = 0;
    int layoutCount = 0;
    std::unique_ptr<QWidget> content;

private:
    void becomeKey();

    FakePanelFactory &m_factory;
    std::function<void()> m_onResignKey;
    std::function<void(bool)> m_pendingKeyStatus;
};

// Makes fake panels and keeps what the controller bound to them; one panel at a time holds the
// keyboard, as on a desktop.
class FakePanelFactory final : public PanelFactory {
public:
    std::unique_ptr<PanelSurface> makeOverlayPanel(OverlayPanelCallbacks callbacks) override
    {
        overlayCallbacks = std::move(callbacks);
        auto panel = std::make_unique<FakePanelSurface>(*this, nullptr);
        panel->keyAnswer = overlayKeyAnswer;
        overlayPanel = panel.get();
        ++overlayPanelsMade;
        return panel;
    }

    std::unique_ptr<PanelSurface> makeMediaPreviewPanel(MediaPreviewPanelCallbacks callbacks) override
    {
        previewCallbacks = std::move(callbacks);
        auto panel = std::make_unique<FakePanelSurface>(*this, [this] {
            if (previewCallbacks.onDidResignKey)
                previewCallbacks.onDidResignKey();
        });
        previewPanel = panel.get();
        ++previewPanelsMade;
        return panel;
    }

    void keyMovedTo(FakePanelSurface *panel)
    {
        for (FakePanelSurface *other : {overlayPanel, previewPanel}) {
            if (other && other != panel)
                other->resignKey();
        }
    }

    FakePanelSurface::KeyAnswer overlayKeyAnswer = FakePanelSurface::KeyAnswer::grant;
    FakePanelSurface *overlayPanel = nullptr;
    FakePanelSurface *previewPanel = nullptr;
    OverlayPanelCallbacks overlayCallbacks;
    MediaPreviewPanelCallbacks previewCallbacks;
    int overlayPanelsMade = 0;
    int previewPanelsMade = 0;
};

inline void FakePanelSurface::becomeKey()
{
    m_factory.keyMovedTo(this);
    key = true;
}

inline void FakePanelSurface::makeKeyAndOrderFront(quint32 userTime, std::function<void(bool)> keyStatusKnown)
{
    orderFrontRegardless();
    keyRequestTimes.push_back(userTime);
    switch (keyAnswer) {
    case KeyAnswer::grant:
        becomeKey();
        break;
    case KeyAnswer::refuse:
        break;
    case KeyAnswer::later:
        m_pendingKeyStatus = std::move(keyStatusKnown);
        return;
    }
    if (keyStatusKnown)
        keyStatusKnown(key);
}

inline void FakePanelSurface::answerKeyRequest(bool granted)
{
    if (granted)
        becomeKey();
    if (auto callback = std::exchange(m_pendingKeyStatus, {}))
        callback(key);
}

} // namespace tallowmark
