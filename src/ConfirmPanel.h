#pragma once

#include <functional>
#include <memory>
#include <string>

#include "FadeSprite.h"
#include "engine/core/Shape.h"
#include "engine/timeline/Clip.h"

class TextLink;

/// The modal yes/no dialog: a question with a confirm and a cancel link over a dark backdrop that
/// covers the stage. Nothing beneath it can be tapped while it is shown; it closes after either
/// answer by halving its opacity each tick, then sends "close" and takes itself off.
class ConfirmPanel : public FadeSprite {
public:
    static constexpr float BACKDROP_OPACITY = 0.8f;
    static constexpr float CLOSED_BELOW = 0.1f;

    ConfirmPanel();
    ~ConfirmPanel() override;

    /// Builds the panel for one question; `confirm` runs once if the player confirms.
    void create(const std::string& question, std::function<void()> confirm);

    /// The panel clip, which holds the question and the two links.
    engine::Clip* panelClip() const { return mainMovie_.get(); }
    TextLink* confirmBtn() const { return confirmBtn_.get(); }
    TextLink* cancleBtn() const { return cancleBtn_.get(); }
    const std::string& label() const { return label_; }
    bool settling() const override { return FadeSprite::settling() || closeListener_.active(); }

protected:
    void activate() override;
    void onRemovedFromStage() override;

private:
    void onAdded();
    void confirmTapped();
    void close();
    void stepClose();

    std::shared_ptr<engine::Clip> mainMovie_;
    std::shared_ptr<TextLink> confirmBtn_;
    std::shared_ptr<TextLink> cancleBtn_;
    std::shared_ptr<engine::Shape> bg_;
    std::string label_;
    std::function<void()> confirmHandler_;
    engine::Subscription addedListener_;
    engine::Subscription closeListener_;
    engine::Subscription confirmListener_;
    engine::Subscription cancelListener_;
};
